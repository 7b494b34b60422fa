#pragma once

// A loader that only loads a world's content, on the calling thread; shared
// by the world library's tests and benchmarks. It reads each folder's files
// on the calling thread too, unless given more threads (0: one per
// processor, as the programs' loaders do): the loader's own suites read them
// on the pool, and a case that only needs the content starts no thread. A
// world fails to load definitions shown by name without their text; the
// definitions that test fixtures write bare get their own name as text first.

#include <filesystem>
#include <string>

#include "engine/Core/LanguageManager.h"

#include "game/Core/Data.h"
#include "game/World/World.h"

namespace testsupport {

class WorldLoader : public tarsune::core::Data {
public:
    explicit WorldLoader(tarsune::world::World& world, unsigned int threads = 1) : world(world), threads(threads) {}
    ~WorldLoader() override { stopLoading(); }

    void loadThreadMain(const std::string& directory) override {
        nameBareDefinitions(directory + "World/");
        nameBareDefinitions(tarsune::core::Data::getUserDirectory(directory + "World/"));
        world.setFromDirectory(*this, directory, threads);
        setLoadingComplete();
    }

private:
    // Gives every definition of the kinds sorted by display name that has
    // no text its name as text.
    void nameBareDefinitions(const std::string& folder) {
        namespace fs = std::filesystem;
        orvek::core::LanguageManager& language = world.getLanguageManager();
        for (const char* kind : {"Advancements", "Factions", "InfiniteProducables", "Technologies"}) {
            const fs::path root = fs::path(folder) / kind;
            std::error_code error;
            if (!fs::is_directory(root, error)) {
                continue;
            }
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
                if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
                    continue;
                }
                const std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
                const std::string key = std::string(kind) + "/" + name;
                if (language.contains(key) == nullptr) {
                    language.set(key, name);
                }
            }
        }
    }

    tarsune::world::World& world;
    unsigned int threads;
};

} // namespace testsupport
