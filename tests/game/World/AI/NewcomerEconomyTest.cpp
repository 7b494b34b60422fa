// The economy a newcomer meets in the first thirty turns of a Small game
// against four computer players: each of its first three cities keeps
// producing from the turn after its founding, its food stock does not run
// dry, its minerals cover what its cities use at the end, and the notice that
// a stock is running out comes only in the turns it is about to. Once with
// the computer players' agents playing the newcomer's side all game, once
// with them playing it as a newcomer does, research, production and units,
// and leaving the colonists to the cities' governor.

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/World/GameTesting.h"
#include "tests/support/NewcomerGames.h"

namespace newcomer_economy {

class NewcomerEconomy : public tarsune::testing::GameTest {
protected:
    // Plays the games of the seeds from firstSeed up to lastSeed and checks
    // each; prints each game's table.
    void play(bool governed, unsigned int idleMax, unsigned int runningOutMax, unsigned int firstSeed,
              unsigned int lastSeed) {
        for (unsigned int seed = firstSeed; seed <= lastSeed; ++seed) {
            SCOPED_TRACE(seed);
            auto world = makeEmpty(true, 1);
            const testsupport::NewcomerGame game =
                testsupport::playNewcomerGame(*world, seed, NORMAL, LAST_TURN, governed);
            ASSERT_EQ(game.turns, LAST_TURN);
            ASSERT_NE(game.firstCityTurn, 0u) << "the newcomer's side founded no city";
            const std::ios_base::fmtflags flags = std::cout.flags();
            const std::streamsize precision = std::cout.precision();
            check(game, seed, governed, idleMax, runningOutMax);
            // The report leaves std::cout as it found it.
            EXPECT_EQ(std::cout.flags(), flags);
            EXPECT_EQ(std::cout.precision(), precision);
        }
    }

    static std::string row(const testsupport::NewcomerGame::Economy& economy) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << "turn " << std::setw(2) << economy.turn << ": minerals "
             << std::setw(5) << economy.minerals << " (" << std::showpos << std::setw(5) << economy.mineralsPerTurn
             << std::noshowpos << "), food " << std::setw(5) << economy.food;
        for (unsigned int n = 0; n < testsupport::NewcomerGame::CITIES; ++n) {
            const testsupport::NewcomerGame::CityEconomy& city = economy.cities[n];
            text << " | city " << n + 1 << ": ";
            if (city.standing) {
                text << "production " << std::setw(4) << city.production << " (shortage " << std::setw(4)
                     << city.shortage << "), " << city.workers << "w " << city.miners << "m of " << city.population;
            } else {
                text << "none";
            }
        }
        return text.str();
    }

    static void check(const testsupport::NewcomerGame& game, unsigned int seed, bool governed, unsigned int idleMax,
                      unsigned int runningOutMax) {
        std::cout << "seed " << seed << ", cities founded in turns";
        for (const unsigned int turn : game.cityTurns) {
            std::cout << " " << turn;
        }
        std::cout << std::endl;
        std::string idleTurns[testsupport::NewcomerGame::CITIES];
        unsigned int idle[testsupport::NewcomerGame::CITIES] = {0, 0, 0};
        std::string hungryTurns;
        // The turns in which a city of the side made nothing a turn after its
        // founding, or went hungry.
        std::string idleCityTurns;
        std::string starvingTurns;
        double produced = 0.0;
        unsigned int producing = 0;
        // The cities' production over the game, and the part of it the
        // mineral shortage took.
        double made = 0.0;
        double lost = 0.0;
        double lastMade = 0.0;
        double lastLost = 0.0;
        for (const testsupport::NewcomerGame::Economy& economy : game.economy) {
            std::cout << "  " << row(economy) << std::endl;
            lastMade = 0.0;
            lastLost = 0.0;
            for (unsigned int n = 0; n < testsupport::NewcomerGame::CITIES; ++n) {
                const testsupport::NewcomerGame::CityEconomy& city = economy.cities[n];
                if (game.cityTurns[n] == 0 || economy.turn <= game.cityTurns[n] || !city.standing) {
                    continue;
                }
                lastMade += city.production - city.shortage;
                lastLost -= city.shortage;
                // The first city's production while it works: under the
                // governor its one colonist mines in the turns the faction's
                // minerals would not last with it working.
                if (n == 0 && !(governed && city.miners == city.population)) {
                    ++producing;
                    produced += city.production;
                }
                // Under the governor a city whose colonists all mine makes
                // nothing while the faction's minerals need them.
                if (city.production <= 0.0 && !(governed && city.miners == city.population)) {
                    ++idle[n];
                    idleTurns[n] += " " + std::to_string(economy.turn);
                }
            }
            made += lastMade;
            lost += lastLost;
            const unsigned int idleCities = governed ? economy.idleCitiesNotMining : economy.idleCities;
            if (idleCities > 0 && economy.turn > game.firstCityTurn) {
                idleCityTurns += " " + std::to_string(economy.turn) + " (" + std::to_string(idleCities) + ")";
            }
            if (economy.starvingCities > 0) {
                starvingTurns += " " + std::to_string(economy.turn) + " (" + std::to_string(economy.starvingCities) + ")";
            }
            if (economy.turn <= game.firstCityTurn) {
                continue;
            }
            // Less than half a unit left: the next turn's colonists go hungry.
            if (economy.food < 0.5) {
                hungryTurns += " " + std::to_string(economy.turn);
            }
        }
        std::cout << "  turns without production:";
        for (unsigned int n = 0; n < testsupport::NewcomerGame::CITIES; ++n) {
            std::cout << " city " << n + 1 << " " << (game.cityTurns[n] == 0 ? std::string("-") : std::to_string(idle[n]));
        }
        const testsupport::NewcomerGame::Economy& last = game.economy.back();
        // Formatted on a stream of its own: the cases after this one print
        // and compare numbers through std::cout in its own notation.
        std::ostringstream summary;
        summary << "; shortage " << std::fixed << std::setprecision(1) << lost << " of " << made
                << " production; turn " << last.turn << ": minerals " << last.minerals << " (" << std::showpos
                << last.mineralsPerTurn << std::noshowpos << "); minerals running out " << game.mineralsRunningOut
                << " times, food " << game.foodRunningOut << " times";
        std::cout << summary.str() << std::endl;
        for (unsigned int n = 0; n < testsupport::NewcomerGame::CITIES; ++n) {
            EXPECT_LE(idle[n], idleMax) << "turns in which city " << n + 1 << " produced nothing:" << idleTurns[n];
        }
        // The cities' production is not lost to a shortage of minerals, over
        // the game nor at its end.
        EXPECT_LE(lost, SHORTAGE_SHARE_MAX * made) << "production lost to the mineral shortage";
        EXPECT_LE(lastLost, SHORTAGE_SHARE_MAX * lastMade)
            << "production lost to the mineral shortage at turn " << last.turn << ", the stock " << last.minerals
            << " and the balance " << last.mineralsPerTurn;
        EXPECT_NE(game.cityTurns[1], 0u) << "the newcomer's side founded no second city";
        ASSERT_GT(producing, 0u) << "the first city fell at once";
        EXPECT_GE(produced / producing, PRODUCTION_MIN)
            << "the first city's production per turn, on average over " << producing << " turns";
        EXPECT_EQ(hungryTurns, "") << "turns that ended with the food stock empty";
        if (governed) {
            // The governor keeps every city making something but those whose
            // colonists mine for the faction, and the food coming: no other
            // city of the side makes nothing, none goes hungry.
            EXPECT_EQ(idleCityTurns, "") << "turns with cities that made nothing (how many)";
            EXPECT_EQ(starvingTurns, "") << "turns with hungry cities (how many)";
        }
        EXPECT_LE(game.mineralsRunningOut, runningOutMax);
        EXPECT_LE(game.foodRunningOut, runningOutMax);
    }

    // The first seed's game is a case of its own, played under both
    // sanitizers; the three more games of each side are long cases (see
    // tests/CMakeLists.txt), played on the calling thread alone as the first.
    static constexpr unsigned int FIRST_SEED = 8501;
    static constexpr unsigned int LAST_SEED = 8504;
    static constexpr unsigned int LAST_TURN = 30;
    static constexpr unsigned int NORMAL = 2;
    // The governor leaves a city without a worker in a turn in which it
    // grows a miner or a farmer the faction needs, but not in more than so
    // many.
    static constexpr unsigned int IDLE_MAX = 2;
    // The share of the cities' production a shortage of minerals may take.
    static constexpr double SHORTAGE_SHARE_MAX = 0.1;
    // What one worker makes a turn before morale.
    static constexpr double PRODUCTION_MIN = 2.0;
};

// The agents plan each turn from the stocks, so in a few turns another
// city's founding or a new advancement takes more than the plan, and a
// city's allocation may leave it without a worker in a turn in which
// another city takes the minerals.
TEST_F(NewcomerEconomy, UnderTheAgentsTheCitiesKeepProducing) {
    play(false, IDLE_MAX + 1, 6, FIRST_SEED, FIRST_SEED);
}

TEST_F(NewcomerEconomy, UnderTheAgentsTheCitiesKeepProducingInThreeMoreGames) {
    play(false, IDLE_MAX + 1, 6, FIRST_SEED + 1, LAST_SEED);
}

// The minerals' notice comes while the stock is empty and the balance short
// by what the governor cannot mend without idle colonists (a tenth of a
// mineral where the cities' morale raises their production).
TEST_F(NewcomerEconomy, UnderTheirGovernorTheCitiesKeepProducing) {
    play(true, IDLE_MAX, 20, FIRST_SEED, FIRST_SEED);
}

TEST_F(NewcomerEconomy, UnderTheirGovernorTheCitiesKeepProducingInThreeMoreGames) {
    play(true, IDLE_MAX, 20, FIRST_SEED + 1, LAST_SEED);
}

} // namespace newcomer_economy
