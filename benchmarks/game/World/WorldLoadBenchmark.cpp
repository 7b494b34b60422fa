// What the whole-world check costs a load: a seeded game played for some
// turns, saved, and then, in each iteration, read into the server's world
// without the check and read with it (each into the emptied world, the
// emptying not timed), and loaded (World::load: emptying, read, check and the
// server's rebuild of what the stream does not carry), each timed on its own
// in the processor time of its thread (the world runs on one). The counters give each in milliseconds and the check's cost over the
// plain read and over the load; the iteration's time is the load's.
// Argument: the map size.
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "tests/support/TurnPlaying.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Serializer.h"
#include "game/World/WorldIntegrity.h"
#include "game/World/WorldParameters.h"

namespace {

constexpr unsigned int COMPUTER_PLAYERS = 6;
constexpr unsigned int SEED = 20261216u;
constexpr unsigned int TURNS = 30;

using tarsune::benchmarking::sharedLanguage;

std::unique_ptr<tarsune::world::World> makeWorld() {
    auto world = std::make_unique<tarsune::world::World>(sharedLanguage(), true, 1);
    tarsune::benchmarking::loadWorld(*world, tarsune::benchmarking::repositoryData());
    world->setSuppressMessageSending(true);
    return world;
}

// The save of the seeded game after TURNS turns, by map size.
const orvek::core::Packet& savedGame(unsigned int size) {
    static std::map<unsigned int, orvek::core::Packet> games;
    const auto found = games.find(size);
    if (found != games.end()) {
        return found->second;
    }
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    auto world = makeWorld();
    world->getParameters().setSize(size);
    world->getParameters().setShape(1);
    tarsune::benchmarking::addComputerPlayers(*world, COMPUTER_PLAYERS);
    world->create(SEED);
    for (unsigned int turn = 0; turn < TURNS; ++turn) {
        testsupport::playTurn(*world);
    }
    orvek::core::Packet& saved = games[size];
    world->save(saved);
    return saved;
}

// The processor time of the calling thread, in seconds: on a shared machine
// the time a part waits for the processor would swamp the check's share.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_WorldLoadCheck(benchmark::State& state) {
    const unsigned int size = static_cast<unsigned int>(state.range(0));
    const orvek::core::Packet& saved = savedGame(size);
    auto world = makeWorld();
    double read = 0.0;
    double checked = 0.0;
    double loaded = 0.0;
    // One read of the save into the emptied world, with the check or
    // without; the emptying is not timed, so that both start alike.
    const auto timedRead = [&](bool check) {
        orvek::core::Packet packet(saved.getData());
        world->destroy(true);
        const double start = threadSeconds();
        std::optional<std::string> fault;
        if (check) {
            tarsune::world::WorldIntegrity integrity;
            world->getSerializer().deserialize(packet, &integrity);
            fault = integrity.check(*world);
        } else {
            world->getSerializer().deserialize(packet, nullptr);
        }
        const double took = threadSeconds() - start;
        if (fault) {
            state.SkipWithError(fault->c_str());
        }
        return took;
    };
    bool checkFirst = false;
    for (auto _ : state) {
        // Taken in turn first and second, so that neither gains from the
        // caches the other leaves.
        if (checkFirst) {
            checked += timedRead(true);
            read += timedRead(false);
        } else {
            read += timedRead(false);
            checked += timedRead(true);
        }
        checkFirst = !checkFirst;
        orvek::core::Packet packet(saved.getData());
        const double start = threadSeconds();
        world->load(packet);
        const double took = threadSeconds() - start;
        loaded += took;
        state.SetIterationTime(took);
    }
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0.0 && read > 0.0 && loaded > 0.0) {
        state.counters["read_ms"] = 1000.0 * read / runs;
        state.counters["checked_read_ms"] = 1000.0 * checked / runs;
        state.counters["load_ms"] = 1000.0 * loaded / runs;
        state.counters["check_over_read"] = (checked - read) / read;
        state.counters["check_over_load"] = (checked - read) / loaded;
    }
    state.counters["bytes"] = static_cast<double>(saved.getData().size());
}
BENCHMARK(BM_WorldLoadCheck)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(10.0);

} // namespace
