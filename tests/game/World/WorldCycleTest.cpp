#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Event;
using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::World;
using tarsune::world::WorldMessage;

// FNV-1a over bytes.
std::uint64_t fold(std::uint64_t hash, const std::string& bytes) {
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return hash;
}

// The map: every territory's full record.
std::uint64_t mapChecksum(World& world) {
    std::uint64_t hash = 1469598103934665603ull;
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        orvek::core::Packet packet;
        territory->serialize(packet, 1);
        hash = fold(hash, packet.getData());
    }
    return hash;
}

// The research tree: the name and cost in every cell of the grid.
std::vector<std::string> treeCells(World& world) {
    std::vector<std::string> cells;
    for (const tarsune::world::Technology* technology : world.getResearchTree().getMatrix()) {
        cells.push_back(technology == nullptr
                            ? std::string("-")
                            : technology->getName() + " " + std::to_string(technology->getCost()));
    }
    return cells;
}

// The turn number in a whole-world packet's parameters record.
unsigned int turnIn(World& reader, const orvek::core::Packet& saved) {
    orvek::core::Packet packet(saved.getData());
    unsigned char kind = 0;
    packet >> kind;
    EXPECT_EQ(kind, tarsune::world::Serializer::ObjectID::WORLD_PARAMETERS);
    reader.getParameters().deserialize(packet, 1);
    return reader.getParameters().getTurn();
}

// Creation and turns of a game over the game's own data set.
class WorldCycleTest : public tarsune::testing::GameTest {};

TEST_F(WorldCycleTest, CreateFromASeedGivesTheSameTreeAndMapOnEveryRun) {
    auto first = makeGame();
    first->create(20261215u);
    const auto tree = treeCells(*first);
    const std::uint64_t map = mapChecksum(*first);
    ASSERT_EQ(tree.size(), 144u);
    EXPECT_GT(std::count_if(tree.begin(), tree.end(), [](const std::string& cell) { return cell != "-"; }), 0);
    EXPECT_EQ(first->getParameters().getSeed(), 20261215u);
    EXPECT_EQ(first->getParameters().getTurn(), 1u);
    EXPECT_FALSE(first->isNew());

    // Whatever the thread drew before, the seed decides.
    auto second = makeGame();
    orvek::core::rng->_get(0u, 1000u);
    second->create(20261215u);
    EXPECT_EQ(treeCells(*second), tree);
    EXPECT_EQ(mapChecksum(*second), map);
    EXPECT_EQ(second->getAutoSave().getData(), first->getAutoSave().getData());

    auto other = makeGame();
    other->create(20261216u);
    EXPECT_NE(mapChecksum(*other), map);
    EXPECT_NE(treeCells(*other), tree);
}

TEST_F(WorldCycleTest, CreateAnnouncesNothingAndStoresTheAutoSave) {
    auto world = makeGame();
    tarsune::testing::MessageLog log;
    world->addReceiver(&log);
    EXPECT_TRUE(world->getAutoSave().getData().empty());

    world->create();
    EXPECT_TRUE(log.types.empty());
    EXPECT_FALSE(world->isSuppressSendingMessages());
    EXPECT_EQ(world->getParameters().getTurn(), 1u);
    orvek::core::Packet saved;
    world->save(saved);
    EXPECT_EQ(world->getAutoSave().getData(), saved.getData());

    const auto lines = logLines();
    const auto at = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    ASSERT_NE(at("Creating world ..."), lines.end());
    ASSERT_NE(at("World created."), lines.end());
    EXPECT_LT(at("Creating world ..."), at("World created."));
}

// Turn after turn with computer players: each turn between its processing
// messages, the turn counted up, the auto-save of the new turn, the steps
// logged in their order.
TEST_F(WorldCycleTest, TurnsWithComputerPlayersRunInOrder) {
    auto world = makeGame(true, 2);
    world->create(4242u);
    auto reader = makeGame(false, 0);
    tarsune::testing::MessageLog log;
    world->addReceiver(&log);

    for (unsigned int turn = 2; turn <= 5; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        log.clear();
        world->process();
        EXPECT_EQ(world->getParameters().getTurn(), turn);
        ASSERT_GE(log.types.size(), 2u);
        EXPECT_EQ(log.types.front(), WorldMessage::PROCESSING_STARTED);
        EXPECT_EQ(log.types.back(), WorldMessage::PROCESSING_FINISHED);
        EXPECT_EQ(log.count(WorldMessage::PROCESSING_STARTED), 1u);
        EXPECT_EQ(log.count(WorldMessage::PROCESSING_FINISHED), 1u);
        EXPECT_FALSE(world->isProcessing());
        EXPECT_EQ(turnIn(*reader, world->getAutoSave()), turn);
    }

    // The steps of one turn in the log, in order.
    std::vector<std::string> wanted = {"Processing turn 5 ...",      "Processing AI (pre-pass) ...",
                                       "AI (pre-pass) processed.",   "Processing AI (post-pass) ...",
                                       "AI (post-pass) processed.", "Turn 5 processed."};
    const auto lines = logLines();
    auto from = lines.begin();
    for (const std::string& step : wanted) {
        from = std::find_if(from, lines.end(),
                            [&step](const std::string& line) { return line.find(step) != std::string::npos; });
        ASSERT_NE(from, lines.end()) << step;
    }
}

// With one computer-player thread the turn thread runs every computer player
// itself, so the seed alone decides the game.
TEST_F(WorldCycleTest, TheSameSeedGivesTheSameTurns) {
    std::string saved[2];
    for (std::string& result : saved) {
        auto world = makeGame(true, 2, 1);
        world->create(99u);
        for (int turn = 0; turn < 3; ++turn) {
            world->process();
        }
        result = world->getAutoSave().getData();
    }
    EXPECT_EQ(saved[0], saved[1]);
}

// The game steps on a small map: Ann (human) and Bot (computer) have explored
// it all, Cy has not.
class WorldUpdateTest : public tarsune::testing::MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        world->addReceiver(&messages);
    }

    // A unit in a long timed state that ends nowhere.
    Unit& waiting(int x, int y, Player& owner, unsigned int duration = 20000) {
        Unit& unit = addUnit("Rover", x, y, owner);
        unit.setState(Unit::APPEAR, false, false, true);
        unit.setStateDuration(duration);
        return unit;
    }

    tarsune::testing::MessageLog messages;
};

TEST_F(WorldUpdateTest, StatesAdvanceInRealTimeOnlyWhereAHumanSees) {
    world->getParameters().setTurn(1);
    Unit& seen = waiting(2, 2, *human);
    Unit& unseen = waiting(18, 12, *computer);
    human->setSightedTerritories();
    ASSERT_TRUE(seen.getTerritory()->isVisibleToHumanPlayer());
    ASSERT_FALSE(unseen.getTerritory()->isVisibleToHumanPlayer());

    const struct {
        unsigned int elapsed;
        unsigned int seen;
        unsigned int unseen;
    } steps[] = {{100, 40, 10000}, {25, 65, 20000}, {0, 65, 20000}, {40, 105, 20000}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.elapsed);
        world->update(step.elapsed);
        EXPECT_EQ(seen.getStateProgress(), step.seen);
        if (unseen.hasState(Unit::APPEAR)) {
            EXPECT_EQ(unseen.getStateProgress(), step.unseen);
        } else {
            // Its state ran out: it went on to idle.
            EXPECT_EQ(step.unseen, 20000u);
            EXPECT_TRUE(unseen.hasState(Unit::IDLE));
        }
    }
    // Nobody was ready: no turn.
    EXPECT_EQ(world->getParameters().getTurn(), 1u);

    // Once every human is ready, everything advances by 10000 ms.
    Unit& later = waiting(3, 2, *human, 30000);
    human->setSightedTerritories();
    human->setReady(true);
    for (Unit* unit : {&seen, &later}) {
        unit->setState(Unit::APPEAR, false, false, true);
        unit->setStateDuration(30000);
    }
    world->update(5);
    EXPECT_EQ(seen.getStateProgress(), 10000u);
    EXPECT_EQ(later.getStateProgress(), 10000u);
    // The stalling states held the turn back.
    EXPECT_EQ(world->getParameters().getTurn(), 1u);
}

TEST_F(WorldUpdateTest, ATurnWaitsForTheLastStallingStateAndForEveryHuman) {
    world->getParameters().setTurn(3);
    Unit& stalling = waiting(2, 2, *human, 15000);
    human->setSightedTerritories();
    human->setReady(true);

    // Orders run instead of the turn while the state lasts.
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 3u);
    EXPECT_EQ(messages.count(WorldMessage::PROCESSING_STARTED), 0u);
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 3u);
    EXPECT_TRUE(stalling.hasState(Unit::IDLE));
    // The first step after the last stalling state processes the turn.
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 4u);
    EXPECT_EQ(messages.count(WorldMessage::PROCESSING_STARTED), 1u);
    EXPECT_EQ(messages.count(WorldMessage::PROCESSING_FINISHED), 1u);

    // A human that is not ready holds the turn.
    human->setReady(false);
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 4u);

    // Defeated humans count once all of them are defeated.
    human->setDefeated(true);
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 4u);
    human->setReady(true);
    world->update(10);
    EXPECT_EQ(world->getParameters().getTurn(), 5u);
}

TEST_F(WorldUpdateTest, AWorldWithoutHumansNeverProcessesATurnAndRunsEverythingAtOnce) {
    world->getParameters().setTurn(2);
    human->setHumanControlled(false);
    human->setAIControlled(true);
    Unit& unit = waiting(2, 2, *computer, 25000);
    for (int step = 1; step <= 3; ++step) {
        world->update(16);
        EXPECT_EQ(world->getParameters().getTurn(), 2u);
    }
    EXPECT_TRUE(unit.hasState(Unit::IDLE));
    EXPECT_EQ(messages.count(WorldMessage::PROCESSING_STARTED), 0u);
}

TEST_F(WorldUpdateTest, FinishedOperationsAndRemovedUnitsLeaveTheWorld) {
    Operation& pod = addPod(*human);
    const unsigned int podID = pod.getID();
    pod.setState(Operation::FINISHED, false, false, true);
    // Where no human sees them, so that their states end within a step.
    Unit& leaving = addUnit("Rover", 4, 4, *computer);
    const unsigned int leavingID = leaving.getID();
    leaving.setState(Unit::DISAPPEAR, true, false, true);
    Unit& staying = addUnit("Rover", 5, 4, *computer);

    // Each is announced once it has left its table.
    std::vector<bool> outOfTable;
    struct Checker : orvek::core::Messenger {
        World* world = nullptr;
        std::vector<bool>* out = nullptr;
        void onMessage(const orvek::core::Message& message) override {
            if (message == WorldMessage::OPERATION_REMOVED) {
                const auto* operation = static_cast<const Operation*>(message.getData());
                out->push_back(world->getOperationManager().contains(operation->getID()) == nullptr);
            } else if (message == WorldMessage::UNIT_REMOVED) {
                const auto* unit = static_cast<const Unit*>(message.getData());
                out->push_back(world->getUnitManager().contains(unit->getID()) == nullptr);
            }
        }
    } checker;
    checker.world = world.get();
    checker.out = &outOfTable;
    world->addReceiver(&checker);

    world->update(40);
    EXPECT_EQ(world->getOperationManager().contains(podID), nullptr);
    EXPECT_EQ(world->getUnitManager().contains(leavingID), nullptr);
    EXPECT_NE(world->getUnitManager().contains(staying.getID()), nullptr);
    EXPECT_EQ(messages.count(WorldMessage::OPERATION_REMOVED), 1u);
    EXPECT_EQ(messages.count(WorldMessage::UNIT_REMOVED), 1u);
    EXPECT_EQ(outOfTable, (std::vector<bool>{true, true}));
    world->removeReceiver(&checker);
}

std::size_t genocideEvents(World& world) {
    std::size_t count = 0;
    for (const Event* event : world.getEventManager().getItems()) {
        count += event != nullptr && event->getType() == Event::FlavorAlienGenocideComplete ? 1 : 0;
    }
    return count;
}

TEST_F(WorldUpdateTest, TheRemovalAfterTheLastNativeTellsEveryPlayerOnce) {
    auto* natives = new Player(*world, "Aliens", "Aliens");
    world->getPlayerManager().add(natives);
    ASSERT_TRUE(natives->isNative());
    Unit& worm = addUnit("Mindworm", 6, 6, *natives);
    // Where no human sees them, so that their states end within a step.
    Unit& rover = addUnit("Rover", 2, 2, *computer);
    Unit& skiff = addUnit("Rover", 3, 3, *third);

    worm.setState(Unit::DISAPPEAR, true, false, true);
    world->update(40);
    // Asked while the last native was still in the table.
    EXPECT_EQ(genocideEvents(*world), 0u);

    rover.setState(Unit::DISAPPEAR, true, false, true);
    world->update(40);
    const std::size_t players = world->getPlayerManager().getPlayerCount();
    EXPECT_EQ(genocideEvents(*world), players);

    skiff.setState(Unit::DISAPPEAR, true, false, true);
    world->update(40);
    EXPECT_EQ(genocideEvents(*world), players);
}

} // namespace
