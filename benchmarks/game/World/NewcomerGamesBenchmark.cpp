// The newcomer's first thirty turns on a Small map against four computer
// players, twenty seeds at each native aggression (0 very peaceful to 4 very
// aggressive): the counters are the table of what the newcomer's side meets,
// its cities razed by the natives, the games in which no city founded in its
// start area was razed in its first 10 turns, and the turn it first met
// another faction (median, earliest and latest; a game without a contact
// counts as turn 31). The test NewcomerGames checks the normal aggression.
// NewcomerGamesAsAHuman plays the same seeds with the side played as a human
// plays it (settlers built and bought until it has five cities, each led to
// the nearest free site, the creatures beside them attacked, the governor's
// colonists) and prints the table of each aggression: the cities razed
// before turn 30, the turn of the first raid, the production lost to
// shortages, the cities starved and the cities at turn 15 and by turn 30.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/Rand.h"
#include "tests/support/NewcomerGames.h"

namespace {

constexpr unsigned int GAMES = 20;
constexpr unsigned int FIRST_SEED = 8501;
constexpr unsigned int LAST_TURN = 30;

void NewcomerGames(benchmark::State& state) {
    const auto aggression = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        unsigned int founded = 0;
        unsigned int razed = 0;
        unsigned int spared = 0;
        std::vector<unsigned int> contacts;
        for (unsigned int seed = FIRST_SEED; seed < FIRST_SEED + GAMES; ++seed) {
            orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
            tarsune::world::World world(tarsune::benchmarking::sharedLanguage(), true, 1);
            tarsune::benchmarking::loadWorld(world, tarsune::benchmarking::repositoryData());
            const testsupport::NewcomerGame game = testsupport::playNewcomerGame(world, seed, aggression, LAST_TURN);
            founded += game.founded;
            razed += game.razed;
            spared += game.startAreaRazedEarly == 0 ? 1 : 0;
            contacts.push_back(game.firstContact != 0 ? game.firstContact : LAST_TURN + 1);
        }
        std::sort(contacts.begin(), contacts.end());
        state.counters["founded"] = founded;
        state.counters["razed"] = razed;
        state.counters["spared"] = spared;
        state.counters["contactMedian"] = (contacts[GAMES / 2 - 1] + contacts[GAMES / 2]) / 2.0;
        state.counters["contactFirst"] = contacts.front();
        state.counters["contactLast"] = contacts.back();
    }
}

BENCHMARK(NewcomerGames)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

void NewcomerGamesAsAHuman(benchmark::State& state) {
    const auto aggression = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        testsupport::NewcomerTable table;
        for (unsigned int seed = FIRST_SEED; seed < FIRST_SEED + GAMES; ++seed) {
            orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
            tarsune::world::World world(tarsune::benchmarking::sharedLanguage(), true, 1);
            tarsune::benchmarking::loadWorld(world, tarsune::benchmarking::repositoryData());
            table.add(testsupport::playNewcomerGame(world, seed, aggression, LAST_TURN,
                                                    testsupport::NewcomerSide::Human));
        }
        if (aggression == 0) {
            std::cout << testsupport::NewcomerTable::HEADER << std::endl;
        }
        std::cout << table.row(aggression) << std::endl;
        state.counters["razedBefore30"] = table.getRazed();
        state.counters["firstRaid"] = table.getEarliestRaid();
        state.counters["lostPercent"] = 100.0 * table.getLostShare();
        state.counters["starved"] = table.getStarved();
    }
}

BENCHMARK(NewcomerGamesAsAHuman)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
