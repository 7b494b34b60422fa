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
// shortage while a computer player played it. The natives' ladder: at the
// fast and the usual pace, each natives setting from the normal one up is
// clearly more dangerous than the one below for a side that guards its
// cities (more of its cities razed, more of its units lost); the games of
// one seed print every rung for a guarded and an unguarded side.

#include <algorithm>
#include <iostream>
#include <iterator>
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
// A step up the natives' ladder razes at least so much more of a guarded
// side's cities (a share of those founded), and takes at least so many
// times its units.
constexpr double LADDER_SHARE_STEP = 0.05;
constexpr double LADDER_LOSS_STEP = 1.1;
// At the normal setting a guarded side loses no more of its cities than it
// did before the natives' ladder was tuned: at the fast pace about one in
// eight of those founded, at the usual pace none.
constexpr double NORMAL_RAZED_SHARE_MAX[] = {0.15, 0.0};

// The natives' settings from the normal one up, and the paces of the ladder:
// the fast one and the usual one.
constexpr unsigned int NATIVES_SETTINGS[] = {2, 3, 4};
constexpr unsigned int LADDER_PACES[] = {0, 1};
// The seeds of the ladder's long measures, one for each pace.
constexpr unsigned int LADDER_GAMES = 10;

// One rung of the natives' ladder: what a guarded and an unguarded side met
// at one pace and natives setting.
struct Rung {
    unsigned int pace = 0;
    unsigned int natives = 0;
    testsupport::NewcomerLadderTable guarded;
    testsupport::NewcomerLadderTable unguarded;
};

class NewcomerGames : public tarsune::testing::GameTest {
protected:
    // The seeds' games at the paces and each natives setting from the
    // normal one up, played as a human plays the side keeping a guard in each
    // city, and when asked also without; prints each game and the ladder.
    std::vector<Rung> playLadder(const std::vector<unsigned int>& seeds, const std::vector<unsigned int>& paces,
                                 bool unguardedToo) {
        std::vector<Rung> rungs;
        for (const unsigned int pace : paces) {
            for (const unsigned int natives : NATIVES_SETTINGS) {
                Rung rung;
                rung.pace = pace;
                rung.natives = natives;
                for (const bool guarded : {true, false}) {
                    if (!guarded && !unguardedToo) {
                        continue;
                    }
                    for (const unsigned int seed : seeds) {
                        SCOPED_TRACE("pace " + std::to_string(pace) + ", natives " + std::to_string(natives) + ", " +
                                     (guarded ? "guarded" : "unguarded") + ", seed " + std::to_string(seed));
                        auto world = makeEmpty(true, 1);
                        const testsupport::NewcomerGame game = testsupport::playNewcomerGame(
                            *world, seed, natives, LAST_TURN,
                            guarded ? testsupport::NewcomerSide::GuardedHuman : testsupport::NewcomerSide::Human,
                            pace);
                        EXPECT_EQ(game.turns, LAST_TURN);
                        (guarded ? rung.guarded : rung.unguarded).add(game);
                        std::cout << "pace " << pace << ", natives " << natives << ", "
                                  << (guarded ? "guarded" : "unguarded") << ", seed " << seed << ": founded "
                                  << game.founded << ", razed " << game.razed << " (guarded " << game.razedGuarded
                                  << "), units lost " << game.unitsLost << std::endl;
                    }
                }
                rungs.push_back(rung);
            }
        }
        std::cout << testsupport::NewcomerLadderTable::HEADER << std::endl;
        for (const Rung& rung : rungs) {
            std::cout << rung.guarded.row(rung.pace, rung.natives, true) << std::endl;
            if (unguardedToo) {
                std::cout << rung.unguarded.row(rung.pace, rung.natives, false) << std::endl;
            }
        }
        return rungs;
    }

    // Each step of the ladder at the pace over the seeds' games of a
    // guarded side.
    void holdLadder(unsigned int pace) {
        std::vector<unsigned int> seeds;
        for (unsigned int seed = FIRST_SEED; seed < FIRST_SEED + LADDER_GAMES; ++seed) {
            seeds.push_back(seed);
        }
        const std::vector<Rung> rungs = playLadder(seeds, {pace}, false);
        ASSERT_EQ(rungs.size(), std::size(NATIVES_SETTINGS));
        for (std::size_t i = 0; i < rungs.size(); ++i) {
            const Rung& rung = rungs[i];
            SCOPED_TRACE("natives " + std::to_string(rung.natives));
            if (i == 0) {
                ASSERT_EQ(rung.natives, NORMAL);
                EXPECT_LE(rung.guarded.getRazedShare(), NORMAL_RAZED_SHARE_MAX[pace])
                    << "the share of a guarded side's cities razed";
                continue;
            }
            const Rung& below = rungs[i - 1];
            EXPECT_GE(rung.guarded.getRazedShare(), below.guarded.getRazedShare() + LADDER_SHARE_STEP)
                << "the share of a guarded side's cities razed";
            EXPECT_GE(rung.guarded.getUnitsLostAGame(), below.guarded.getUnitsLostAGame() * LADDER_LOSS_STEP)
                << "a guarded side's units lost a game";
            EXPECT_GT(rung.guarded.getUnitsLostAGame(), below.guarded.getUnitsLostAGame());
        }
    }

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
// The natives' ladder of one seed: every rung is played, for a guarded and
// an unguarded side, and printed; at the normal setting no guarded city falls.
TEST_F(NewcomerGames, TheNativesLadderOfOneGamePrintsEveryRung) {
    const std::vector<Rung> rungs = playLadder({FIRST_SEED}, {std::begin(LADDER_PACES), std::end(LADDER_PACES)}, true);
    ASSERT_EQ(rungs.size(), std::size(LADDER_PACES) * std::size(NATIVES_SETTINGS));
    for (const Rung& rung : rungs) {
        if (rung.natives == NORMAL) {
            EXPECT_EQ(rung.guarded.getRazedGuarded(), 0u) << "pace " << rung.pace;
        }
    }
}

// Each step of the natives' setting is clearly more dangerous than the one
// below it for a side that guards its cities, at the fast and at the usual
// pace: a larger share of its cities razed and more of its units lost to the
// creatures; at the normal setting it stays as safe as it was.
TEST_F(NewcomerGames, AtTheFastPaceEachStepOfTheNativesSettingIsMoreDangerousForAGuardedSideInTenGames) {
    holdLadder(0);
}

TEST_F(NewcomerGames, AtTheUsualPaceEachStepOfTheNativesSettingIsMoreDangerousForAGuardedSideInTenGames) {
    holdLadder(USUAL_PACE);
}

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
