// Twenty seeded Small games of a newcomer against four computer players at
// the normal native aggression, whose lobby text says the natives defend
// their land: they must leave the cities a faction founds near its start
// alone while those are young. The same games give the turn the newcomer's
// side first meets another faction. benchmarks/game/World/
// NewcomerGamesBenchmark.cpp plays them at every aggression. Played as a
// human plays the side (settlers built and bought until it has five cities,
// each led to the nearest free site, the creatures beside them attacked, the
// governor's colonists), the natives keep the rest the
// setting's text promises (no raid and no city razed before turn 30, a
// report warning before the first raid) and the economy lasts (no city
// starves, at most a tenth of the production is lost to shortages), also in
// seed 7301, whose side lost a seventh of its production to the mineral
// shortage while a computer player played it.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/World/GameTesting.h"
#include "tests/support/NewcomerGames.h"

namespace {

constexpr unsigned int GAMES = 20;
constexpr unsigned int FIRST_SEED = 8501;
constexpr unsigned int LAST_TURN = 30;
constexpr unsigned int NORMAL = 2;
constexpr unsigned int USUAL_PACE = 1;
// The shortest rest the raiding natives draw, in turns at the usual pace.
constexpr double REST_MIN = 30.0;
// A new city stands without a guard until its first is built or bought: the
// natives may raze it then, but in not more than so many cities a game.
constexpr unsigned int RAZED_MAX = 1;
// A city of one colonist that builds a settler stands empty until it grows:
// so many city-turns a game at most. The turns a game may end without
// minerals, and the city-turns whose colonists may all mine over a stock of
// twenty or more: the governor keeps a lone colonist mining only until the
// stock lasts its ten turns with him at work, so these are the turns in
// which the side's draw makes twenty minerals last fewer (at the fast pace,
// where units cost half and a guarded side keeps more of them, seed 8504
// counts 20; the usual pace at most 11, the slower ones at most 2).
constexpr unsigned int EMPTY_CITY_TURNS_MAX = 4;
constexpr unsigned int MINERALS_EMPTY_TURNS_MAX = 2;
constexpr unsigned int MINING_WITH_STOCK_MAX = 24;

class NewcomerGames : public tarsune::testing::GameTest {
protected:
    // The seeds' games played as a human plays the side, at normal native
    // aggression; prints each game's row.
    // The seeds' games played as a human plays the side, at normal native
    // aggression and each of the lobby's paces; prints each pace's row.
    void playAtEveryPace(const std::vector<unsigned int>& seeds);

    void playAsAHuman(const std::vector<unsigned int>& seeds, unsigned int pace = USUAL_PACE) {
        testsupport::NewcomerTable table;
        for (const unsigned int seed : seeds) {
            SCOPED_TRACE(seed);
            auto world = makeEmpty(true, 1);
            const testsupport::NewcomerGame game = testsupport::playNewcomerGame(
                *world, seed, NORMAL, LAST_TURN, testsupport::NewcomerSide::Human, pace);
            ASSERT_EQ(game.turns, LAST_TURN);
            table.add(game);
            std::cout << "seed " << seed << ": " << testsupport::NewcomerTable::describe(game) << std::endl;
            EXPECT_GE(game.founded, 1u) << "the side founded no city";
            EXPECT_EQ(game.razedEarly, 0u) << "cities razed before turn 30";
            EXPECT_TRUE(game.firstRaid == 0 || game.firstRaid >= 30) << "the first raid came in turn " << game.firstRaid;
            if (game.firstRaid != 0) {
                EXPECT_NE(game.firstWarning, 0u) << "no report warned of the raids";
                EXPECT_LT(game.firstWarning, game.firstRaid) << "the warning came with the raid";
            }
            EXPECT_EQ(game.starved, 0u) << "cities that lost colonists to hunger";
            EXPECT_LE(game.productionLost, 0.1 * game.grossProduction) << "production lost to shortages";
        }
        std::cout << testsupport::NewcomerTable::HEADER << std::endl << table.row(NORMAL) << std::endl;
        // Most of its games the side expands as a newcomer does: its rover
        // finds the land and its settlers the nearest sites on it, so that it
        // has two or three cities by turn 15 and most of its five by turn 30.
        EXPECT_GE(table.getCitiesAtTurn15(), 1.8) << "cities standing at turn 15, on average";
        EXPECT_GE(table.getFoundedByTheLastTurn(), 3.5) << "cities founded by turn " << LAST_TURN << ", on average";
    }
};

void NewcomerGames::playAtEveryPace(const std::vector<unsigned int>& seeds) {
    std::vector<std::string> rows;
    for (const unsigned int pace : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        testsupport::NewcomerPaceTable table;
        for (const unsigned int seed : seeds) {
            SCOPED_TRACE(seed);
            auto world = makeEmpty(true, 1);
            const testsupport::NewcomerGame game = testsupport::playNewcomerGame(
                *world, seed, NORMAL, LAST_TURN, testsupport::NewcomerSide::GuardedHuman, pace);
            ASSERT_EQ(game.turns, LAST_TURN);
            table.add(game);
            std::cout << "pace " << pace << ", seed " << seed << ": " << testsupport::NewcomerTable::describe(game)
                      << std::endl;
            EXPECT_GE(game.founded, 1u) << "the side founded no city";
            // The natives' rest of thirty turns and more counts down by the
            // pace's modifier.
            const double modifier = world->getParameters().getAlienAggressionModifier();
            const unsigned int restEnds = static_cast<unsigned int>(REST_MIN / modifier);
            EXPECT_TRUE(game.firstRaid == 0 || game.firstRaid >= restEnds)
                << "the first raid came in turn " << game.firstRaid << ", the rest ends in turn " << restEnds;
            if (game.firstRaid != 0) {
                EXPECT_NE(game.firstWarning, 0u) << "no report warned of the raids";
                // Three turns of rest ahead; the side's own attacks on the
                // creatures may shorten what is left of it.
                EXPECT_LT(game.firstWarning, game.firstRaid) << "the warning came with the raid";
            }
            EXPECT_EQ(game.razedGuarded, 0u) << "guarded cities razed";
            EXPECT_LE(game.razed, RAZED_MAX) << "cities razed before their first guard stood";
            EXPECT_LE(game.emptyCityTurns, EMPTY_CITY_TURNS_MAX) << "city-turns without colonists";
            EXPECT_LE(game.turnsWithoutMinerals, MINERALS_EMPTY_TURNS_MAX) << "turns that ended without minerals";
            EXPECT_LE(game.miningCityTurnsWithStock, MINING_WITH_STOCK_MAX)
                << "city-turns all mining over " << testsupport::NEWCOMER_MINERALS_AT_HAND << " minerals";
            EXPECT_EQ(game.starved, 0u) << "cities that lost colonists to hunger";
        }
        rows.push_back(table.row(pace));
    }
    std::cout << testsupport::NewcomerPaceTable::HEADER << std::endl;
    for (const std::string& row : rows) {
        std::cout << row << std::endl;
    }
}

TEST_F(NewcomerGames, AtNormalAggressionNativesLeaveYoungCitiesNearTheStartAndFactionsMeet) {
    unsigned int spared = 0;
    unsigned int razed = 0;
    unsigned int founded = 0;
    std::vector<unsigned int> contacts;
    for (unsigned int seed = FIRST_SEED; seed < FIRST_SEED + GAMES; ++seed) {
        SCOPED_TRACE(seed);
        auto world = makeEmpty(true, 1);
        const testsupport::NewcomerGame game = testsupport::playNewcomerGame(*world, seed, NORMAL, LAST_TURN);
        ASSERT_EQ(game.turns, LAST_TURN);
        EXPECT_GT(game.founded, 0u) << "the newcomer's side founded no city";
        spared += game.startAreaRazedEarly == 0 ? 1 : 0;
        razed += game.razed;
        founded += game.founded;
        // A game without a contact counts as one past its last turn.
        contacts.push_back(game.firstContact != 0 ? game.firstContact : LAST_TURN + 1);
        std::cout << "seed " << seed << ": founded " << game.founded << ", razed " << game.razed
                  << ", start-area cities razed in their first 10 turns " << game.startAreaRazedEarly << " of "
                  << game.startAreaCities << ", first contact "
                  << (game.firstContact != 0 ? std::to_string(game.firstContact) : "none") << std::endl;
    }
    EXPECT_GE(spared, 18u) << "games in which the natives razed a young city near the start: " << GAMES - spared;
    std::sort(contacts.begin(), contacts.end());
    const unsigned int median = (contacts[GAMES / 2 - 1] + contacts[GAMES / 2]) / 2;
    EXPECT_LE(median, LAST_TURN) << "the factions of a Small map do not meet in the first " << LAST_TURN << " turns";
    std::cout << "cities founded " << founded << ", razed by natives " << razed << "; first contact: median "
              << median << ", earliest " << contacts.front() << ", latest " << contacts.back() << std::endl;
}

// The first two seeds, and the game whose side lost a seventh of its
// production to the mineral shortage while a computer player played it.
TEST_F(NewcomerGames, PlayedAsAHumanTheNativesRestAndTheEmpireLasts) {
    playAsAHuman({FIRST_SEED, FIRST_SEED + 1, 7301});
}

TEST_F(NewcomerGames, PlayedAsAHumanTheNativesRestAndTheEmpireLastsInEighteenMoreGames) {
    std::vector<unsigned int> seeds;
    for (unsigned int seed = FIRST_SEED + 2; seed < FIRST_SEED + GAMES; ++seed) {
        seeds.push_back(seed);
    }
    playAsAHuman(seeds);
}

// At each of the lobby's paces, played as a human plays the side with a guard
// kept in each city: the natives raid no sooner than the pace brings the end
// of their rest, a report warns before, no guarded city falls, cities are
// seldom left without colonists, and the minerals last without the cities'
// colonists often all mining over a stock that would do.
TEST_F(NewcomerGames, AtEveryPaceAGuardedSideKeepsItsCitiesAndItsEconomyLasts) {
    playAtEveryPace({FIRST_SEED});
}

TEST_F(NewcomerGames, AtEveryPaceAGuardedSideKeepsItsCitiesAndItsEconomyLastsInFourMoreGames) {
    playAtEveryPace({FIRST_SEED + 1, FIRST_SEED + 2, FIRST_SEED + 3, 7301});
}

} // namespace
