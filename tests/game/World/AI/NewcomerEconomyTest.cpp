// The economy a newcomer meets in the first thirty turns of a Small game
// against four computer players: its first city keeps producing from the turn
// after its founding, its food stock does not run dry, and the notice that a
// stock is running out comes only in the turns it is about to. Once with the
// computer players' agents playing the newcomer's side all game, once with
// them founding its first city and then leaving it to the city's governor,
// as a newcomer who only ends the turns.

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
    // Plays the seeds' games and checks each; prints each game's table.
    void play(bool handOver, unsigned int runningOutMax) {
        for (unsigned int seed = FIRST_SEED; seed < FIRST_SEED + GAMES; ++seed) {
            SCOPED_TRACE(seed);
            auto world = makeEmpty(true, 1);
            const testsupport::NewcomerGame game =
                testsupport::playNewcomerGame(*world, seed, NORMAL, LAST_TURN, handOver);
            ASSERT_EQ(game.turns, LAST_TURN);
            ASSERT_NE(game.firstCityTurn, 0u) << "the newcomer's side founded no city";
            check(game, seed, runningOutMax);
        }
    }

    static std::string row(const testsupport::NewcomerGame::Economy& economy) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << "turn " << std::setw(2) << economy.turn << ": minerals "
             << std::setw(5) << economy.minerals << ", food " << std::setw(5) << economy.food << ", first city ";
        if (economy.firstCity) {
            text << "production " << std::setw(4) << economy.production << " (shortage " << std::setw(4)
                 << economy.shortage << "), " << economy.workers << " of " << economy.population
                 << " colonists working";
        } else {
            text << "none";
        }
        return text.str();
    }

    static void check(const testsupport::NewcomerGame& game, unsigned int seed, unsigned int runningOutMax) {
        std::cout << "seed " << seed << ", first city founded in turn " << game.firstCityTurn << std::endl;
        std::string idleTurns;
        unsigned int idle = 0;
        std::string hungryTurns;
        double produced = 0.0;
        unsigned int producing = 0;
        for (const testsupport::NewcomerGame::Economy& economy : game.economy) {
            std::cout << "  " << row(economy) << std::endl;
            if (economy.turn <= game.firstCityTurn) {
                continue;
            }
            if (economy.firstCity) {
                ++producing;
                produced += economy.production;
                if (economy.production <= 0.0) {
                    ++idle;
                    idleTurns += " " + std::to_string(economy.turn);
                }
            }
            // Less than half a unit left: the next turn's colonists go hungry.
            if (economy.food < 0.5) {
                hungryTurns += " " + std::to_string(economy.turn);
            }
        }
        std::cout << "  minerals running out " << game.mineralsRunningOut << " times, food " << game.foodRunningOut
                  << " times" << std::endl;
        EXPECT_LE(idle, IDLE_MAX) << "turns in which the first city produced nothing:" << idleTurns;
        ASSERT_GT(producing, 0u) << "the first city fell at once";
        EXPECT_GE(produced / producing, PRODUCTION_MIN)
            << "the first city's production per turn, on average over " << producing << " turns";
        EXPECT_EQ(hungryTurns, "") << "turns that ended with the food stock empty";
        EXPECT_LE(game.mineralsRunningOut, runningOutMax);
        EXPECT_LE(game.foodRunningOut, runningOutMax);
    }

    static constexpr unsigned int FIRST_SEED = 8501;
    static constexpr unsigned int GAMES = 4;
    static constexpr unsigned int LAST_TURN = 30;
    static constexpr unsigned int NORMAL = 2;
    // A computer player's allocation may leave the first city without a
    // worker in a turn in which another city takes the minerals, but not in
    // more than so many.
    static constexpr unsigned int IDLE_MAX = 2;
    // What one worker makes a turn before morale.
    static constexpr double PRODUCTION_MIN = 2.0;
};

TEST_F(NewcomerEconomy, UnderTheAgentsTheFirstCityKeepsProducing) {
    // The agents plan each turn from the stocks, so in a few turns another
    // city's founding or a new advancement takes more than the plan.
    play(false, 5);
}

TEST_F(NewcomerEconomy, UnderItsGovernorTheFirstCityKeepsProducing) {
    play(true, 3);
}

} // namespace newcomer_economy
