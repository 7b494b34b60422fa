#include "game/World/WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

// A server world over the game's data set, with a human and three computer players.
struct Game {
    Game() : language("language"), world(language, true) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        language.setFromDirectory(tarsune::benchmarking::repositoryData() + "Core/Languages/English/");
        tarsune::benchmarking::loadWorld(world, tarsune::benchmarking::repositoryData());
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

Game& sharedGame() {
    static Game game;
    return game;
}

// The map's width and height, as "60x36".
void labelWithDimension(benchmark::State& state, const Game& game) {
    const auto& dimension = game.world.getParameters().getDimension();
    state.SetLabel(std::to_string(static_cast<int>(dimension.getX())) + "x" +
                   std::to_string(static_cast<int>(dimension.getY())));
}

// One whole world per iteration, from the seed as world creation runs it.
void BM_WorldGeneratorGenerate(benchmark::State& state) {
    Game& game = sharedGame();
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
    labelWithDimension(state, game);
}
BENCHMARK(BM_WorldGeneratorGenerate)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The reference: only the grid that every generation fills, the territories
// of the same map laid out with their neighbours.
void BM_WorldGeneratorTerritoriesOnly(benchmark::State& state) {
    Game& game = sharedGame();
    const auto size = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        game.reset(size);
        state.ResumeTiming();
        game.world.getGenerator().generateTerritories();
    }
    labelWithDimension(state, game);
}
BENCHMARK(BM_WorldGeneratorTerritoriesOnly)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
