#pragma once

// Shared by the world library's benchmarks: a world's content loaded on the
// calling thread, from the repository's data set or from a data folder that
// a benchmark writes for itself.

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "engine/Core/LanguageManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "tests/support/WorldLoader.h"

namespace tarsune::benchmarking {

// Loads the world's content from the folder, whose name ends in "/", on one
// worker per processor as the programs do. The benchmarks also build against
// older trees (scripts/bench-against.sh), whose loader reads on the calling
// thread and takes no count of workers.
template <typename Loader = testsupport::WorldLoader>
void loadWorld(tarsune::world::World& world, const std::string& directory) {
    if constexpr (std::is_constructible_v<Loader, tarsune::world::World&, unsigned int>) {
        Loader loader(world, 0);
        loader.load(directory);
    } else {
        Loader loader(world);
        loader.load(directory);
    }
}

// The repository's own "Data/" folder, wherever the benchmark runs from.
inline std::string repositoryData() {
    return (std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data").string() + "/";
}

// The English language tables of the repository's data set, loaded once and
// shared by every world a benchmark makes.
inline orvek::core::LanguageManager& sharedLanguage() {
    static orvek::core::LanguageManager language("language");
    static const bool loaded = [] {
        language.setFromDirectory(repositoryData() + "Core/Languages/English/");
        return true;
    }();
    (void)loaded;
    return language;
}

// Adds the computer players of the seeded games the benchmarks play, the
// factions taken in turn.
inline void addComputerPlayers(tarsune::world::World& world, unsigned int count) {
    const char* factions[] = {"Concord", "Forge", "Verdant"};
    for (unsigned int i = 0; i < count; ++i) {
        auto* player = new tarsune::world::Player(world, "", factions[i % 3]);
        player->setAIControlled(true);
        world.getPlayerManager().add(player);
    }
}

// A data folder of the benchmark's own below the temporary directory, empty
// at the start and removed at the end.
class DataFolder {
public:
    explicit DataFolder(const std::string& name) : root(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(root);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Writes the text to the file below the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::string getDirectory() const { return root.string() + "/"; }

private:
    std::filesystem::path root;
};

} // namespace tarsune::benchmarking
