#include "game/World/WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Rand.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

class Loader : public tarsune::core::Data {
public:
    explicit Loader(tarsune::world::World& world) : world(world) {}
    ~Loader() override { stopLoading(); }
    void loadThreadMain(const std::string& directory) override {
        world.setFromDirectory(*this, directory);
        setLoadingComplete();
    }

private:
    tarsune::world::World& world;
};

// The repository's own data set, four levels above this file.
std::string dataDirectory() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "Data")
               .string() +
           "/";
}

// A server world over the game's data set, with a human and three computer players.
struct Game {
    Game() : language("language"), world(language, true) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        language.setFromDirectory(dataDirectory() + "Core/Languages/English/");
        Loader loader(world);
        loader.load(dataDirectory());
        world.setSuppressMessageSending(true);
    }

    void reset(unsigned int size) {
        world.destroy(true);
        world.getParameters().setSize(size);
        world.getParameters().setShape(1);
        const char* factions[] = {"Concord", "Forge", "Verdant", "Concord"};
        for (unsigned int i = 0; i < 4; ++i) {
            auto* player = new tarsune::world::Player(world, i == 0 ? "Ann" : "", factions[i]);
            player->setHumanControlled(i == 0);
            player->setAIControlled(i != 0);
            world.getPlayerManager().add(player);
        }
    }

    orvek::core::LanguageManager language;
    tarsune::world::World world;
};

// One whole world per iteration, from the seed as world creation runs it.
void BM_WorldGeneratorGenerate(benchmark::State& state) {
    static Game game;
    const auto size = static_cast<unsigned int>(state.range(0));
    unsigned int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset(size);
        game.world.getParameters().setSeed(seed++);
        game.world.getResearchTree().generate();
        state.ResumeTiming();
        game.world.getGenerator().generate();
    }
    const auto& dimension = game.world.getParameters().getDimension();
    state.SetLabel(std::to_string(static_cast<int>(dimension.getX())) + "x" +
                   std::to_string(static_cast<int>(dimension.getY())));
}
BENCHMARK(BM_WorldGeneratorGenerate)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
