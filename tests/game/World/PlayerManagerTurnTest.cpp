/*
 * Runs turns on the world's own player table and checks how a game is decided. Tests write victory
 * progress into each player's statistics, call processVictoryAndDefeat (or the whole process
 * between two agent passes), then read the winner, the defeat flags, the events and the messages.
 * Once a winner is set, later calls decide nothing, so a test that loops over cases clears the
 * winner and defeat flags before each call. Elimination belongs to the same step and comes after
 * the victories, which is why the fixture gives both standing players a unit. Ties are drawn from
 * the global generator, so a test that needs a repeatable result seeds it first.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/Agent.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/PlayerTesting.h"

namespace {

using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::PlayerManager;
using tarsune::world::Statistics;
using tarsune::world::WorldMessage;

// The threads the agents of the passes ran on.
struct TurnRuns {
    // Guards both vectors, because agents of different players may record at the same time on
    // different threads. The test reads them without the lock, after the passes have returned.
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    // Holds the ID of the player whose agent ran, one entry per run. Both vectors grow under one
    // lock, so entry i here belongs to entry i of threads.
    std::vector<unsigned int> passes;
};

// Takes a little time, so that the other threads of the barrier take the
// other players meanwhile.
class SlowAgent : public tarsune::world::ai::Agent {
public:
    // Keeps a reference to the recorder, so no pass may run the agent after the TurnRuns object is
    // gone.
    SlowAgent(tarsune::world::ai::AI& ai, TurnRuns& runs) : Agent(ai), runs(runs) {
        // Both bits are set, so one agent runs twice a turn, once before and once after process().
        pass = tarsune::world::ai::PrePass | tarsune::world::ai::PostPass;
        // Without this Ann's agent would not run, and the count of runs per player would come out
        // at half.
        appliedToHumans = true;
    }
    void process() override {
        // Sleeps before taking the lock. With the lock held, the sleeps would follow one another
        // and the threads would no longer overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard<std::mutex> lock(runs.mutex);
        runs.threads.push_back(std::this_thread::get_id());
        runs.passes.push_back(getPlayer().getID());
    }

private:
    TurnRuns& runs;
};

// Ann (human) and Bot (computer) with a unit each, so that nobody is
// eliminated, plus, where a test asks for them, a third player and the
// natives.
class PlayerManagerTurnTest : public tarsune::testing::PlayerFixture {
protected:
    void SetUp() override {
        // The base makes the world and both players, so it has to run before units can be given to
        // them.
        PlayerFixture::SetUp();
        addUnit("Rover", 1, 1, *human);
        // Far enough from Ann's unit at 1, 1 that neither player sights the other's tile at the
        // start, which the test of initialize() relies on.
        addUnit("Rover", 8, 8, *computer);
    }

    // The new player owns no city and no unit. A test that wants it to outlast a turn without a
    // victory has to add a unit itself.
    Player& addPlayer(const std::string& name, const std::string& faction, bool ai) {
        auto* player = new Player(*world, name, faction);
        player->setAIControlled(ai);
        world->getPlayerManager().add(player);
        return *player;
    }

    PlayerManager& players() { return world->getPlayerManager(); }

    // One turn of history with the given victory progress.
    static void setProgress(Player& player, double economy, double military, double research) {
        // Fields left out keep their defaults. A later record takes the place of an earlier one as
        // the current progress, so a test can call this repeatedly on the same player, first with
        // zeros and then with the values of its case.
        Statistics::Record record;
        record.economyVictoryProgress = economy;
        record.militaryVictoryProgress = military;
        record.researchVictoryProgress = research;
        player.getStatistics().apply(record);
    }

    // The players announced with PLAYER_CHANGED since the log was cleared.
    std::vector<const Player*> announced() const {
        std::vector<const Player*> result;
        for (std::size_t i = 0; i < messages.types.size(); ++i) {
            if (messages.types[i] == WorldMessage::PLAYER_CHANGED) {
                // The log holds untyped pointers. The cast is valid because the type at the same
                // index was checked first, and callers compare the result by address.
                result.push_back(static_cast<const Player*>(messages.data[i]));
            }
        }
        return result;
    }
};

TEST_F(PlayerManagerTurnTest, EachVictoryDecidesWinnerLosersAndEvents) {
    // Slots are filled in order: Ann, Bot, Cy, natives. The expected order of the announcements
    // below depends on it.
    Player& third = addPlayer("Cy", "Concord", true);
    Player& natives = addPlayer("", "Swarm", true);
    addUnit("Rover", 4, 4, third);
    struct Case {
        const char* name;
        double economy, military, research;
        // The value the world's parameters must hold afterwards: 1 for economy, 2 for military, 3
        // for research. 0 stands for undecided.
        unsigned int code;
        unsigned int winnerEvent, loserEvent;
        bool nativesLose;
        // False for economy, where the losers are defeated and get their event but no
        // PLAYER_CHANGED is sent for them.
        bool losersAnnounced;
    };
    // The cases share one world and its events pile up. Each case has its own pair of event types,
    // so the counts of 1 below still hold in the second and third round.
    const Case cases[] = {
        {"research", 0.0, 0.0, 1.0, 3, Event::FlavorResearchVictory, Event::FlavorResearchDefeat, true, true},
        {"economy", 1.0, 0.0, 0.0, 1, Event::FlavorEconomyVictory, Event::FlavorEconomyDefeat, true, false},
        {"military", 0.0, 1.0, 0.0, 2, Event::FlavorMilitaryVictory, Event::FlavorMilitaryDefeat, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Player* player : {human, computer, &third, &natives}) {
            // Cy's win from the case before would otherwise stand, and the call below would decide
            // nothing.
            player->setWinner(false);
            player->setDefeated(false);
            setProgress(*player, 0.0, 0.0, 0.0);
        }
        world->getParameters().setVictory(0);
        setProgress(third, c.economy, c.military, c.research);
        // The natives' statistics never decide a victory.
        setProgress(natives, 1.0, 1.0, 1.0);
        // Events are not cleared between the cases, so the total is compared with the count taken
        // here.
        const std::size_t before = world->getEventManager().getItems().size();
        messages.clear();
        players().processVictoryAndDefeat();

        EXPECT_EQ(players().getWinner(), &third);
        EXPECT_FALSE(third.isDefeated());
        EXPECT_EQ(world->getParameters().getVictory(), c.code);
        EXPECT_EQ(messages.count(WorldMessage::PARAMETERS_CHANGED), 1u);
        EXPECT_EQ(countOf(third, c.winnerEvent), 1u);
        EXPECT_EQ(countOf(third, c.loserEvent), 0u);
        for (Player* loser : {human, computer}) {
            EXPECT_TRUE(loser->isDefeated()) << loser->getName();
            // Losing to a victory sets the defeat flag without the elimination flag, so the two
            // must be told apart.
            EXPECT_FALSE(loser->isEliminated()) << loser->getName();
            EXPECT_EQ(countOf(*loser, c.loserEvent), 1u) << loser->getName();
        }
        EXPECT_EQ(natives.isDefeated(), c.nativesLose);
        EXPECT_EQ(countOf(natives, c.loserEvent), c.nativesLose ? 1u : 0u);
        // The winner first, then the losers in slot order when they are
        // announced.
        std::vector<const Player*> expected{&third};
        if (c.losersAnnounced) {
            // Research ends with Cy, Ann, Bot, natives; military with Cy, Ann, Bot; economy with
            // Cy alone.
            expected.push_back(human);
            expected.push_back(computer);
            if (c.nativesLose) {
                expected.push_back(&natives);
            }
        }
        EXPECT_EQ(announced(), expected);
        // Events: the winner's, then one per loser.
        EXPECT_EQ(world->getEventManager().getItems().size(), before + 3u + (c.nativesLose ? 1u : 0u));

        // Decided once: nothing more happens in later turns.
        messages.clear();
        // Ann now meets all three victories and is back in the game. A second decision would make
        // her a winner or at least send a message.
        setProgress(*human, 1.0, 1.0, 1.0);
        human->setDefeated(false);
        players().processVictoryAndDefeat();
        EXPECT_EQ(players().getWinner(), &third);
        EXPECT_FALSE(human->isWinner());
        EXPECT_TRUE(messages.types.empty());
    }
}

TEST_F(PlayerManagerTurnTest, OneVictoryPerTurnInItsOrder) {
    struct Case {
        const char* name;
        double humanEconomy, humanMilitary, humanResearch;
        double computerEconomy, computerMilitary, computerResearch;
        bool allowEconomy, allowMilitary, allowResearch;
        bool humanDefeated;
        int winner; // 0 Ann, 1 Bot, -1 none
        unsigned int code;
    };
    // Research is tested first, then economy, then military. In the first three rows Ann, who has
    // the lower slot, holds the later victory, so a result by slot order would fail. In the first
    // row Ann has military 1 and Bot research 1: Bot wins with code 3.
    const Case cases[] = {
        {"research before military", 0, 1, 0, 0, 0, 1, true, true, true, false, 1, 3},
        {"economy before military", 0, 1, 0, 1, 0, 0, true, true, true, false, 1, 1},
        {"research before economy", 1, 0, 0, 0, 0, 1, true, true, true, false, 1, 3},
        {"research not allowed", 0, 0, 1, 1, 0, 0, true, true, false, false, 1, 1},
        {"only military allowed", 1, 0, 1, 0, 1, 0, false, true, false, false, 1, 2},
        {"nothing allowed", 1, 1, 1, 1, 1, 1, false, false, false, false, -1, 0},
        {"just short of 1", 0.999, 0.999, 0.999, 0, 0, 0, true, true, true, false, -1, 0},
        {"above 1 counts", 0, 0, 1.5, 0, 0, 0, true, true, true, false, 0, 3},
        // Out of the game: a defeated player's statistics win nothing.
        {"defeated player", 0, 0, 1, 0, 0, 0, true, true, true, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Player* player : {human, computer}) {
            player->setWinner(false);
            player->setDefeated(false);
        }
        // Has to follow the loop above, which clears the flag for both players.
        human->setDefeated(c.humanDefeated);
        world->getParameters().setVictory(0);
        world->getParameters().setAllowEconomyVictory(c.allowEconomy);
        world->getParameters().setAllowMilitaryVictory(c.allowMilitary);
        world->getParameters().setAllowResearchVictory(c.allowResearch);
        // All six values and the three permissions are written for each case, so nothing is left
        // over from the previous one.
        setProgress(*human, c.humanEconomy, c.humanMilitary, c.humanResearch);
        setProgress(*computer, c.computerEconomy, c.computerMilitary, c.computerResearch);
        players().processVictoryAndDefeat();
        Player* const expected = c.winner == 0 ? human : c.winner == 1 ? computer : nullptr;
        EXPECT_EQ(players().getWinner(), expected);
        EXPECT_EQ(world->getParameters().getVictory(), c.code);
        if (expected != nullptr) {
            // With two players the other one has to be the loser. Cases without a winner skip this
            // check.
            EXPECT_TRUE((expected == human ? computer : human)->isDefeated());
        }
    }
}

TEST_F(PlayerManagerTurnTest, TiedProgressDrawsTheWinnerFromTheSeed) {
    Player& third = addPlayer("Cy", "Concord", true);
    addUnit("Rover", 4, 4, third);
    std::map<unsigned int, unsigned int> wins;
    std::map<unsigned int, unsigned int> firstRun;
    // The first run records the winner for each seed, the second must repeat it. The world has
    // been through many decisions by then, so this also shows that the draw does not depend on
    // earlier ones.
    for (int run = 0; run < 2; ++run) {
        for (unsigned int seed = 0; seed < 24; ++seed) {
            // Seeded anew before each decision, so that the draw for a seed starts from the same
            // state in both runs.
            orvek::core::rng = std::make_unique<orvek::core::Rand>(seed);
            for (Player* player : {human, computer, &third}) {
                // Clearing the flags is enough to open the decision again: the victory code in the
                // parameters is left as the last round set it.
                player->setWinner(false);
                player->setDefeated(false);
            }
            // Ann and Cy both reach research victory; Bot does not.
            setProgress(*human, 0.0, 0.0, 1.0);
            setProgress(*computer, 0.0, 0.0, 0.5);
            setProgress(third, 0.0, 0.0, 1.0);
            players().processVictoryAndDefeat();
            Player* winner = players().getWinner();
            // Also stops the test when there is no winner, before the pointer is used below.
            ASSERT_TRUE(winner == human || winner == &third);
            unsigned int defeated = 0;
            for (Player* player : {human, computer, &third}) {
                defeated += player->isDefeated() ? 1 : 0;
            }
            // A tie has one winner. The other player at 1.0 is defeated just like Bot at 0.5.
            EXPECT_EQ(defeated, 2u);
            if (run == 0) {
                firstRun[seed] = winner->getID();
                ++wins[winner->getID()];
            } else {
                EXPECT_EQ(winner->getID(), firstRun[seed]) << seed;
            }
        }
    }
    // Either may win.
    EXPECT_GT(wins[human->getID()], 0u);
    // A player that never won has no entry, and the lookup then gives 0. With even odds, 24 draws
    // would miss one of the two about once in eight million.
    EXPECT_GT(wins[third.getID()], 0u);
}

TEST_F(PlayerManagerTurnTest, EliminationWaitsForTheVictoriesOfTheTurn) {
    // Gets no unit on purpose, so that Cy qualifies for elimination from the start.
    Player& third = addPlayer("Cy", "Concord", true);
    // Cy owns nothing but wins this turn: nobody is eliminated.
    setProgress(third, 0.0, 0.0, 1.0);
    players().processVictoryAndDefeat();
    EXPECT_EQ(players().getWinner(), &third);
    EXPECT_FALSE(third.isEliminated());
    EXPECT_EQ(countOf(third, Event::FlavorEliminationDefeat), 0u);

    // Without a winner the same player is eliminated.
    third.setWinner(false);
    // The first call defeated Ann and Bot. Their flags are cleared too, so that the last check
    // speaks for the second call alone.
    third.setDefeated(false);
    human->setDefeated(false);
    computer->setDefeated(false);
    // Below 1, so no victory is reached and the elimination gets its turn.
    setProgress(third, 0.0, 0.0, 0.5);
    players().processVictoryAndDefeat();
    EXPECT_EQ(players().getWinner(), nullptr);
    EXPECT_TRUE(third.isEliminated());
    EXPECT_FALSE(human->isDefeated() || computer->isDefeated());
}

TEST_F(PlayerManagerTurnTest, InitializeGivesSightAndAnEmptyStart) {
    world->getParameters().setTurn(0);
    messages.clear();
    players().initialize();
    // The start of the game: sight around the units, no history yet, the
    // statistics announced for each player.
    EXPECT_TRUE(human->hasSightedTerritory(at(1, 1)));
    EXPECT_TRUE(computer->hasSightedTerritory(at(8, 8)));
    EXPECT_FALSE(human->hasSightedTerritory(at(8, 8)));
    for (Player* player : {human, computer}) {
        // At turn 0 the history is empty, yet the statistics are still announced once for each
        // player.
        EXPECT_TRUE(player->getStatistics().getTotalScores().empty());
        EXPECT_DOUBLE_EQ(player->getStatistics().getMilitaryVictoryProgress(), 0.0);
    }
    EXPECT_EQ(messages.count(WorldMessage::STATISTICS_CHANGED), 2u);
}

TEST_F(PlayerManagerTurnTest, HeadlessWorldOfTwoProcessesTurnsOnTheBarrier) {
    TurnRuns runs;
    for (Player* player : {human, computer}) {
        player->getAI().addAgent(new SlowAgent(player->getAI(), runs));
        player->setCredits(1000.0);
    }
    // Ann's colonists for the military victory at the end come from this city. Bot is given none.
    addCity(*human, 2, 2, "Alpha", 3);
    // With two of the victories off, the military one is the only one left that could end the
    // game.
    world->getParameters().setAllowEconomyVictory(false);
    world->getParameters().setAllowResearchVictory(false);
    world->getParameters().setAllowMilitaryVictory(true);
    const unsigned int turns = 6;
    world->getParameters().setTurn(0);
    players().initialize();
    for (unsigned int turn = 1; turn <= turns; ++turn) {
        SCOPED_TRACE(turn);
        // The test moves the turn counter itself before each round; process() works on the turn it
        // finds.
        world->getParameters().setTurn(turn);
        human->setReady(true);
        players().processAI(tarsune::world::ai::PrePass);
        players().process();
        // Nobody is ready for the next turn.
        EXPECT_FALSE(human->isReady() || computer->isReady());
        players().processAI(tarsune::world::ai::PostPass);
        for (Player* player : {human, computer}) {
            // The history is as long as the turn number: one entry after turn 1, six after turn 6.
            EXPECT_EQ(player->getStatistics().getTotalScores().size(), turn) << player->getName();
            EXPECT_EQ(player->getStatistics().getEconomyScores().size(), turn) << player->getName();
        }
    }
    EXPECT_EQ(players().getWinner(), nullptr);
    EXPECT_FALSE(human->isDefeated() || computer->isDefeated());
    // Both players' agents ran once per pass.
    ASSERT_EQ(runs.passes.size(), 2u * 2u * turns);
    // 24 runs in all, from two players, two passes and six turns; 12 of them are Ann's, which
    // leaves 12 for Bot.
    EXPECT_EQ(std::count(runs.passes.begin(), runs.passes.end(), human->getID()), 2 * static_cast<long>(turns));
    const std::set<std::thread::id> threads(runs.threads.begin(), runs.threads.end());
    // The calling thread takes part in a pass and is included in the thread count.
    EXPECT_LE(threads.size(), static_cast<std::size_t>(players().getThreadCount()));
    // With a single thread the passes run on the caller, so there is no other thread to look for.
    if (players().getThreadCount() > 1) {
        EXPECT_TRUE(std::any_of(runs.threads.begin(), runs.threads.end(),
                                [](const std::thread::id& id) { return id != std::this_thread::get_id(); }));
    }

    // Ann holds every colonist outside the natives: from turn 50 the military
    // victory is hers, decided inside the turn.
    world->getParameters().setTurn(50);
    players().processAI(tarsune::world::ai::PrePass);
    // Decides the victory as part of the turn; no separate call is made for it.
    players().process();
    players().processAI(tarsune::world::ai::PostPass);
    EXPECT_EQ(players().getWinner(), human);
    EXPECT_EQ(world->getParameters().getVictory(), 2u);
    EXPECT_TRUE(computer->isDefeated());
    EXPECT_EQ(countOf(*human, Event::FlavorMilitaryVictory), 1u);
    EXPECT_EQ(countOf(*computer, Event::FlavorMilitaryDefeat), 1u);
    // The turn jumped from 6 to 50 and the history has 50 entries, so the skipped turns are filled
    // in. Appending one entry per call would give 7.
    EXPECT_EQ(human->getStatistics().getTotalScores().size(), 50u);
}

TEST_F(PlayerManagerTurnTest, PlayersByTotalScoreThenFaction) {
    language->set("Factions/Concord", "Concord");
    language->set("Factions/Pilgrims", "Pilgrims");
    human->setFaction(&world->getFactionManager().get("Pilgrims"));
    computer->setFaction(&world->getFactionManager().get("Concord"));
    Player& third = addPlayer("Cy", "Concord", true);
    Player& nobody = addPlayer("Di", "", true);
    const auto setTotal = [](Player& player, double total) {
        Statistics::Record record;
        // Two turns of scores. The first is the same for everyone, so the order must come from the
        // latest one.
        record.totalScores = {1.0, total};
        player.getStatistics().apply(record);
    };
    setTotal(*human, 50.0);
    setTotal(*computer, 50.0);
    setTotal(third, 10.0);
    setTotal(nobody, 50.0);
    // Starts with Ann before Bot, the reverse of their faction order, so a stable sort that
    // ignored the faction would leave them the wrong way round.
    std::vector<Player*> sorted{human, computer, &third, &nobody};
    std::stable_sort(sorted.begin(), sorted.end(), Player::LessByTotalScore());
    // Cy's 10 first; the three at 50 by faction, no faction first.
    EXPECT_EQ(sorted, (std::vector<Player*>{&third, &nobody, computer, human}));
    const Player::LessByTotalScore less;
    // Sorting needs a strict order, in which nothing comes before itself.
    EXPECT_FALSE(less(human, human));
    EXPECT_TRUE(less(computer, human));
    EXPECT_FALSE(less(human, computer));
    setTotal(*human, 49.0);
    // The score outranks the faction: 49 puts Ann before Bot at 50, although Pilgrims sorts after
    // Concord.
    EXPECT_TRUE(less(human, computer));
}

} // namespace
