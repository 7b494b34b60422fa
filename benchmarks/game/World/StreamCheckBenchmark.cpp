// Not a timing: plays fixed games from a seed with one computer-player
// thread (six computer players and the natives, as the turn benchmark) and
// prints the whole-world stream's digest every five turns, so that a change
// meant only to make turns faster can be shown to leave every game alike:
// run it before and after the change and compare the lines.
// CHECK_SIZES: the map sizes to play, as digits (default "0");
// CHECK_TURNS: the turns of each game (default 30).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "benchmarks/support/WorldBenchmarking.h"
#include "tests/support/TurnPlaying.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace {

using tarsune::benchmarking::sharedLanguage;

std::uint64_t digest(tarsune::world::World& world) {
    orvek::core::Packet packet;
    world.save(packet);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : packet.getData()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

void play(unsigned int size, unsigned int turns) {
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    auto world = std::make_unique<tarsune::world::World>(sharedLanguage(), true, 1);
    tarsune::benchmarking::loadWorld(*world, tarsune::benchmarking::repositoryData());
    world->setSuppressMessageSending(true);
    world->getParameters().setSize(size);
    world->getParameters().setShape(1);
    tarsune::benchmarking::addComputerPlayers(*world, 6);
    world->create(20261216u);
    for (unsigned int turn = 1; turn <= turns; ++turn) {
        testsupport::playTurn(*world);
        if (turn % 5 == 0 || turn == turns) {
            std::printf("size %u turn %u digest %016llx\n", size, turn, static_cast<unsigned long long>(digest(*world)));
            std::fflush(stdout);
        }
    }
}

void BM_StreamCheck(benchmark::State& state) {
    const char* sizes = std::getenv("CHECK_SIZES");
    const char* turns = std::getenv("CHECK_TURNS");
    for (auto _ : state) {
        for (const char* s = sizes ? sizes : "0"; *s; ++s) {
            play(static_cast<unsigned int>(*s - '0'), turns ? static_cast<unsigned int>(std::atoi(turns)) : 30u);
        }
    }
}
BENCHMARK(BM_StreamCheck)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
