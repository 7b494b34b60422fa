#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/WorldParameters.h"

namespace {

// The largest map, six computer players and the natives the generator adds.
constexpr unsigned int LARGEST_SIZE = 4;
constexpr unsigned int COMPUTER_PLAYERS = 6;
constexpr unsigned int SEED = 20261216u;
// Turns played before the timed turns begin.
constexpr unsigned int MID_GAME_TURNS = 30;

orvek::core::LanguageManager& sharedLanguage() {
    static orvek::core::LanguageManager language("language");
    static const bool loaded = [] {
        language.setFromDirectory(tarsune::benchmarking::repositoryData() + "Core/Languages/English/");
        return true;
    }();
    (void)loaded;
    return language;
}

// A server world over the game's data set whose computer players' passes
// run on that many threads (0: one per processor).
std::unique_ptr<tarsune::world::World> makeWorld(unsigned int threads) {
    auto world = std::make_unique<tarsune::world::World>(sharedLanguage(), true, threads);
    tarsune::benchmarking::loadWorld(*world, tarsune::benchmarking::repositoryData());
    world->setSuppressMessageSending(true);
    return world;
}

// The mid-game every timed run starts from: created from the seed and played
// for MID_GAME_TURNS turns with one thread, so that it is the same on every
// run; kept as the whole-world packet of its last turn.
const orvek::core::Packet& midGame() {
    static const orvek::core::Packet saved = [] {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        auto world = makeWorld(1);
        world->getParameters().setSize(LARGEST_SIZE);
        world->getParameters().setShape(1);
        const char* factions[] = {"Concord", "Forge", "Verdant"};
        for (unsigned int i = 0; i < COMPUTER_PLAYERS; ++i) {
            auto* player = new tarsune::world::Player(*world, "", factions[i % 3]);
            player->setAIControlled(true);
            world->getPlayerManager().add(player);
        }
        world->create(SEED);
        for (unsigned int turn = 0; turn < MID_GAME_TURNS; ++turn) {
            world->process();
        }
        orvek::core::Packet packet;
        world->save(packet);
        return packet;
    }();
    return saved;
}

// One turn (World::process) of the mid-game per iteration; the world loads
// the mid-game once and then plays on, so the iterations time the turns that
// follow it. Argument: the computer-player thread count, 1 (the reference,
// the turn thread alone) or 0 (one per processor).
void BM_WorldProcessTurn(benchmark::State& state) {
    const auto threads = static_cast<unsigned int>(state.range(0));
    orvek::core::Packet packet(midGame().getData());
    auto world = makeWorld(threads);
    world->load(packet);
    orvek::core::rng->seed(SEED);
    unsigned int players = 0;
    for (const tarsune::world::Player* player : world->getPlayerManager().getItems()) {
        players += player != nullptr ? 1 : 0;
    }
    for (auto _ : state) {
        world->process();
    }
    const unsigned int used = world->getPlayerManager().getThreadCount();
    state.counters["threads"] = used;
    state.counters["players"] = players;
    state.counters["turn"] = world->getParameters().getTurn();
    state.SetLabel(threads == 1 ? "one thread (reference)" : "one thread per processor");
}
BENCHMARK(BM_WorldProcessTurn)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
