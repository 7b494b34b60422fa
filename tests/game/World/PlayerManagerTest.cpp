#include "game/World/PlayerManager.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/Agent.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Unit.h"
#include "tests/game/World/PlayerTesting.h"
#include "tests/support/ProcessThreads.h"

namespace {

using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::PlayerManager;
using tarsune::world::Unit;

// What the agents of one pass did: which player ran on which thread, in the
// order they ran, and the first draw of each thread's generator.
struct Runs {
    std::mutex mutex;
    std::vector<unsigned int> players;
    std::vector<std::thread::id> threads;
    std::vector<unsigned int> draws;
};

// A pass bit that no agent of the computer players carries: a pass with it
// alone runs the recording agents only, so their draws are the first of each
// worker's generator.
constexpr unsigned int RecordingPass = 4;

class RecordingAgent : public tarsune::world::ai::Agent {
public:
    RecordingAgent(tarsune::world::ai::AI& ai, Runs& runs, bool fail) : Agent(ai), runs(runs), fail(fail) {
        pass = tarsune::world::ai::PrePass | tarsune::world::ai::PostPass | RecordingPass;
        appliedToHumans = true;
    }
    void process() override {
        const unsigned int draw = orvek::core::rng->_get(0u, 1000000u);
        {
            std::lock_guard<std::mutex> lock(runs.mutex);
            runs.players.push_back(getPlayer().getID());
            runs.threads.push_back(std::this_thread::get_id());
            runs.draws.push_back(draw);
        }
        if (fail) {
            throw std::runtime_error("broken agent");
        }
    }

private:
    Runs& runs;
    bool fail;
};

class PlayerManagerTest : public tarsune::testing::PlayerFixture {
protected:
    // A table of its own with the thread count, holding count players whose
    // agents record their runs.
    std::unique_ptr<PlayerManager> makeTable(unsigned int threadCount, unsigned int count, Runs& runs,
                                             unsigned int failing = 99) {
        auto table = std::make_unique<PlayerManager>(*world, threadCount);
        for (unsigned int id = 0; id < count; ++id) {
            Player* player = table->create(*world, id, "P" + std::to_string(id));
            player->setAIControlled(id % 2 == 0);
            player->getAI().addAgent(new RecordingAgent(player->getAI(), runs, id == failing));
        }
        return table;
    }

    Player& addPlayer(const std::string& name, const std::string& faction, bool humanControlled) {
        auto* player = new Player(*world, name, faction);
        player->setHumanControlled(humanControlled);
        player->setAIControlled(!humanControlled);
        world->getPlayerManager().add(player);
        return *player;
    }
};

TEST_F(PlayerManagerTest, SlotsAndCounts) {
    Runs runs;
    PlayerManager table(*world, 1);
    EXPECT_EQ(table.getItems().size(), 16u);
    EXPECT_EQ(table.getAvailableID(), 0u);
    ASSERT_NE(table.create(*world, 3, "Ann"), nullptr);
    EXPECT_EQ(table.create(*world, 3, "Bob"), nullptr);
    EXPECT_EQ(table.get(3).getName(), "Ann");
    EXPECT_EQ(table.create(*world, 16, "Out"), nullptr);
    for (unsigned int id = 0; id < 16; ++id) {
        table.create(*world, id, "P");
    }
    EXPECT_EQ(table.getAvailableID(), 0xFFFFFFFFu);
    EXPECT_EQ(table.getPlayerCount(), 16u);

    // The world's own table: a human, a computer, a native and an idle slot.
    Player& natives = addPlayer("", "Swarm", false);
    Player& idle = addPlayer("", "Concord", false);
    idle.setAIControlled(false);
    auto& players = world->getPlayerManager();
    EXPECT_EQ(players.getPlayerCount(), 4u);
    EXPECT_EQ(players.getHumanPlayerCount(), 1u);
    EXPECT_EQ(players.getNonAIPlayerCount(), 2u);
    EXPECT_EQ(players.getNonNativePlayerCount(), 3u);
    EXPECT_EQ(players.getControlledNonNativePlayerCount(), 2u);
    EXPECT_EQ(players.getHumanControlledPlayers(), std::vector<Player*>{human});
    EXPECT_EQ(players.getPlayer(world->getFactionManager().get("Swarm")), &natives);
    EXPECT_EQ(players.getPlayer(world->getFactionManager().get("Pilgrims")), nullptr);
    // Pilgrims is free, Concord taken, Swarm native.
    std::vector<std::string> free;
    for (const auto* faction : players.getAvailablePlayerFactions()) {
        free.push_back(faction->getName());
    }
    EXPECT_EQ(free, std::vector<std::string>{"Pilgrims"});
    EXPECT_EQ(players.getWinner(), nullptr);
    computer->setWinner(true);
    EXPECT_EQ(players.getWinner(), computer);
}

TEST_F(PlayerManagerTest, ReadinessCountsHumansOnly) {
    Player& second = addPlayer("Cy", "", true);
    const struct {
        bool firstDefeated, firstReady, secondDefeated, secondReady, allReady;
    } cases[] = {
        {false, true, false, true, true},   {false, true, false, false, false},
        {true, false, false, true, true},   {true, false, true, true, false},
        {true, true, true, true, true},     {false, false, true, true, false},
    };
    auto& players = world->getPlayerManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        human->setDefeated(c.firstDefeated);
        human->setReady(c.firstReady);
        second.setDefeated(c.secondDefeated);
        second.setReady(c.secondReady);
        computer->setReady(false);
        EXPECT_EQ(players.allPlayersReady(), c.allReady);
    }
    human->setHumanControlled(false);
    second.setHumanControlled(false);
    EXPECT_TRUE(players.allPlayersReady());

    messages.clear();
    players.setReadyForAll(true, true);
    EXPECT_TRUE(human->isReady() && second.isReady() && computer->isReady());
    EXPECT_EQ(messages.count(tarsune::world::WorldMessage::PLAYER_CHANGED), 3u);
    messages.clear();
    players.setReadyForAll(false, false);
    EXPECT_FALSE(human->isReady() || second.isReady() || computer->isReady());
    EXPECT_TRUE(messages.types.empty());
}

TEST_F(PlayerManagerTest, OneThreadRunsEveryPassOnTheCallerInOrder) {
    Runs first;
    Runs second;
    for (Runs* runs : {&first, &second}) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(42);
        auto table = makeTable(1, 5, *runs);
        table->processAI(tarsune::world::ai::PrePass);
        EXPECT_EQ(table->getPass(), 1u);
        table->processAI(tarsune::world::ai::PostPass);
        EXPECT_EQ(table->getPass(), 2u);
    }
    EXPECT_EQ(first.players, (std::vector<unsigned int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    for (const std::thread::id& id : first.threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    // The same seed gives the same draws.
    EXPECT_EQ(first.draws, second.draws);
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Processing AI (pre-pass) ...")) +
                  std::count(lines.begin(), lines.end(), std::string("AI (post-pass) processed.")),
              4);
}

TEST_F(PlayerManagerTest, WorkersShareThePassAndFailuresStayContained) {
    Runs runs;
    {
        auto table = makeTable(4, 12, runs, 5);
        messages.clear();
        for (int turn = 0; turn < 20; ++turn) {
            table->processAI(RecordingPass);
        }
        // Every player after each pass, from the calling thread.
        EXPECT_EQ(messages.count(tarsune::world::WorldMessage::PLAYER_CHANGED), 20u * 12u);
    }
    ASSERT_EQ(runs.players.size(), 20u * 12u);
    std::vector<unsigned int> sorted = runs.players;
    std::sort(sorted.begin(), sorted.end());
    for (unsigned int id = 0; id < 12; ++id) {
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), id), 20) << id;
    }
    const std::set<std::thread::id> threads(runs.threads.begin(), runs.threads.end());
    EXPECT_LE(threads.size(), 4u);
    // Every worker's generator starts from seed 0.
    orvek::core::Rand zero(0);
    const unsigned int firstOfZero = zero._get(0u, 1000000u);
    for (std::size_t i = 0; i < runs.players.size(); ++i) {
        if (runs.threads[i] != std::this_thread::get_id()) {
            // Draws after the first continue the worker's stream; the first
            // run of each worker draws what seed 0 gives first.
            auto first = std::find(runs.threads.begin(), runs.threads.end(), runs.threads[i]);
            if (first - runs.threads.begin() == static_cast<long>(i)) {
                EXPECT_EQ(runs.draws[i], firstOfZero);
            }
        }
    }
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("broken agent") != std::string::npos;
    }));
}

TEST_F(PlayerManagerTest, ThreadCountZeroIsRefusedAndWorkersEndWithTheTable) {
    try {
        PlayerManager table(*world, 0);
        FAIL() << "a table without threads was made";
    } catch (const orvek::core::Exception& e) {
        EXPECT_THAT(e.what(), ::testing::EndsWith(": Error: barrier constructor: count cannot be zero."));
    }
    // Workers waiting at the barrier, with or without a pass before, end
    // with the table.
    for (unsigned int passes : {0u, 1u}) {
        Runs runs;
        auto table = makeTable(3, 2, runs);
        for (unsigned int i = 0; i < passes; ++i) {
            table->processAI(tarsune::world::ai::PrePass);
        }
        table.reset();
        EXPECT_EQ(runs.players.size(), passes * 2u);
    }
    EXPECT_GE(world->getPlayerManager().getThreadCount(), 1u);
}

// A table starts its workers at its first pass, not before: a world that
// never runs one (the client's, a lobby's) holds no idle thread.
TEST_F(PlayerManagerTest, WorkersStartAtTheFirstPassAndEndWithTheTable) {
    // A first table's pass lets the runtime start any helper thread it keeps
    // for itself (the thread sanitizer's starts with the first thread made).
    Runs warmUp;
    makeTable(2, 1, warmUp)->processAI(tarsune::world::ai::PrePass);
    const testsupport::ThreadIds before = testsupport::processThreadIds();
    Runs runs;
    auto table = makeTable(4, 6, runs);
    EXPECT_EQ(testsupport::threadsStartedSince(before), 0u) << "no worker before the first pass";
    table->processAI(tarsune::world::ai::PrePass);
    EXPECT_EQ(testsupport::threadsStartedSince(before), 3u) << "three workers beside the calling thread";
    table->processAI(tarsune::world::ai::PostPass);
    EXPECT_EQ(testsupport::threadsStartedSince(before), 3u) << "the same workers for every pass";
    EXPECT_EQ(runs.players.size(), 2u * 6u);
    table.reset();
    EXPECT_TRUE(testsupport::threadsEndedSince(before));
    // Started ahead of the first pass (as the game server does), the same
    // workers take the passes.
    Runs ready;
    table = makeTable(3, 4, ready);
    table->startWorkers();
    EXPECT_EQ(testsupport::threadsStartedSince(before), 2u);
    table->processAI(tarsune::world::ai::PrePass);
    EXPECT_EQ(testsupport::threadsStartedSince(before), 2u);
    EXPECT_EQ(ready.players.size(), 4u);
    table.reset();
    EXPECT_TRUE(testsupport::threadsEndedSince(before));
}

TEST_F(PlayerManagerTest, EliminationOfPlayersWithoutCitiesAndUnits) {
    Player& natives = addPlayer("", "Swarm", false);
    Player& builder = addPlayer("Di", "Concord", true);
    Unit& last = addUnit("Rover", 2, 2, *human);
    addCity(builder, 6, 6, "Delta");
    auto& players = world->getPlayerManager();
    messages.clear();
    players.processElimination();

    EXPECT_TRUE(computer->isDefeated());
    EXPECT_TRUE(computer->isEliminated());
    for (Player* kept : {human, &builder, &natives}) {
        EXPECT_FALSE(kept->isDefeated()) << kept->getName();
    }
    EXPECT_EQ(countOf(*computer, Event::FlavorEliminationDefeat), 1u);
    for (Player* other : {human, &builder, &natives}) {
        const auto news = eventsOf(*other, Event::NewsFactionEliminated);
        ASSERT_EQ(news.size(), 1u) << other->getName();
        orvek::core::Packet data = news[0]->getData();
        data.resetDecodePosition();
        unsigned int id = 0xFF;
        data.decode(id, 1);
        EXPECT_EQ(id, computer->getID());
    }
    EXPECT_EQ(countOf(*computer, Event::NewsFactionEliminated), 0u);
    EXPECT_GE(messages.count(tarsune::world::WorldMessage::PLAYER_CHANGED), 1u);

    // Once out, a player is not eliminated again; a unit keeps a player in.
    const std::size_t events = world->getEventManager().getItems().size();
    players.processElimination();
    EXPECT_EQ(world->getEventManager().getItems().size(), events);
    EXPECT_FALSE(human->isDefeated());

    // The last unit destroyed: the next processing eliminates its owner,
    // unless the game is already won.
    last.setHealth(0.0);
    builder.setWinner(true);
    players.processElimination();
    EXPECT_FALSE(human->isDefeated());
    builder.setWinner(false);
    players.processElimination();
    EXPECT_TRUE(human->isEliminated());
    EXPECT_EQ(countOf(builder, Event::NewsFactionEliminated), 2u);
}

} // namespace
