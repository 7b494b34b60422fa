#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "tests/support/TurnPlaying.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Player.h"
#include "game/World/OperationManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldParameters.h"

namespace {

// The largest map, six computer players and the natives the generator adds.
constexpr unsigned int LARGEST_SIZE = 4;
constexpr unsigned int COMPUTER_PLAYERS = 6;
constexpr unsigned int SEED = 20261216u;
// Turns played before the timed turns begin.
constexpr unsigned int MID_GAME_TURNS = 50;

using tarsune::benchmarking::sharedLanguage;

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
// run; kept as the whole-world packet of its last turn, by map size.
const orvek::core::Packet& midGame(unsigned int size = LARGEST_SIZE) {
    static std::map<unsigned int, orvek::core::Packet> games;
    const auto found = games.find(size);
    if (found != games.end()) {
        return found->second;
    }
    const orvek::core::Packet& saved = games[size] = [size] {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        auto world = makeWorld(1);
        world->getParameters().setSize(size);
        world->getParameters().setShape(1);
        tarsune::benchmarking::addComputerPlayers(*world, COMPUTER_PLAYERS);
        world->create(SEED);
        for (unsigned int turn = 0; turn < MID_GAME_TURNS; ++turn) {
            testsupport::playTurn(*world);
        }
        orvek::core::Packet packet;
        world->save(packet);
        return packet;
    }();
    return saved;
}

// Before each timed step the world loads the mid-game again (not timed), so
// that every iteration and both thread counts time the same turn from the
// same state: with more than one thread the computer players' draws differ,
// and a game played on would soon be another game.
void reload(benchmark::State& state, tarsune::world::World& world, unsigned int size = LARGEST_SIZE) {
    state.PauseTiming();
    orvek::core::Packet packet(midGame(size).getData());
    world.load(packet);
    orvek::core::rng->seed(SEED);
    state.ResumeTiming();
}

void label(benchmark::State& state, const tarsune::world::World& world, unsigned int threads) {
    state.counters["threads"] = world.getPlayerManager().getThreadCount();
    state.counters["players"] = world.getPlayerManager().getPlayerCount();
    state.SetLabel(threads == 1 ? "one thread (reference)" : "one thread per processor");
}

// One turn (World::process) of the mid-game per iteration. Argument: the
// computer-player thread count, 1 (the reference: the turn thread alone) or
// 0 (one per processor).
void BM_WorldProcessTurn(benchmark::State& state) {
    const auto threads = static_cast<unsigned int>(state.range(0));
    auto world = makeWorld(threads);
    for (auto _ : state) {
        reload(state, *world);
        world->process();
    }
    label(state, *world, threads);
}
BENCHMARK(BM_WorldProcessTurn)->Arg(1)->Arg(0)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same turn on one thread by map size (argument: the size, 0 the
// smallest, 24 x 16, to 4 the largest, 60 x 36), with the units and the
// tiles of the map as counters: a turn's cost over another's is to be
// compared with their units' ratio.
void BM_WorldProcessTurnBySize(benchmark::State& state) {
    const auto size = static_cast<unsigned int>(state.range(0));
    auto world = makeWorld(1);
    std::size_t units = 0;
    for (auto _ : state) {
        reload(state, *world, size);
        state.PauseTiming();
        units = 0;
        for (const auto* unit : world->getUnitManager().getItems()) {
            units += unit != nullptr ? 1 : 0;
        }
        state.ResumeTiming();
        world->process();
    }
    state.counters["units"] = static_cast<double>(units);
    state.counters["tiles"] = static_cast<double>(world->getTerritoryManager().getItems().size());
}
BENCHMARK(BM_WorldProcessTurnBySize)->Arg(0)->Arg(4)->Iterations(15)->Unit(benchmark::kMillisecond);

// The part of that turn that the threads share: the computer players' two
// passes (PlayerManager::processAI) on the mid-game, without the rest of the
// turn; the same arguments.
void BM_WorldAIPasses(benchmark::State& state) {
    const auto threads = static_cast<unsigned int>(state.range(0));
    auto world = makeWorld(threads);
    for (auto _ : state) {
        reload(state, *world);
        world->getPlayerManager().processAI(1);
        world->getPlayerManager().processAI(2);
    }
    label(state, *world, threads);
}
BENCHMARK(BM_WorldAIPasses)->Arg(1)->Arg(0)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
