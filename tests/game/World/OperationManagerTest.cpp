/*
 * Checks in which order the operation table starts its operations and when it reports a stalled
 * turn. The fixture builds a server world with one human and one computer player, and a receiver
 * on that world records each OPERATION_CHANGED message together with the table's stalling answer
 * at that moment. The tests make operations ready, call executeOrders() and compare the record
 * with the states left behind. The receiver also hears later state changes, so its record is
 * cleared before a new start is measured.
 */
#include "game/World/OperationManager.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/OperationTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::OperationManager;
using tarsune::world::Player;
using tarsune::world::WorldMessage;

// Notes which operations start deploying, in order, and whether the table
// reports a stalling operation at that moment.
class DeployLog : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        // The cast below holds for OPERATION_CHANGED, whose data is the operation, so other types
        // have to be filtered out first.
        if (message.getType() != WorldMessage::OPERATION_CHANGED) {
            return;
        }
        started.push_back(static_cast<Operation*>(message.getData()));
        // Asked inside the callback, so the answer shows the table while executeOrders() is still
        // running.
        stalling.push_back(operations->hasOperationWithStallingState());
    }
    std::vector<Operation*> started;
    std::vector<bool> stalling;
    // Must be set before the log is registered, since onMessage() dereferences it.
    const OperationManager* operations = nullptr;
};

class OperationManagerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Operations/Nuke.xml",
                  tarsune::testing::operationText("Missile", "", "<orders><order name=\"Deploy\"/></orders>"));
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        human = new Player(*world, "Ada", "");
        human->setHumanControlled(true);
        world->getPlayerManager().add(human);
        computer = new Player(*world, "Bot", "");
        computer->setAIControlled(true);
        world->getPlayerManager().add(computer);
        deploys.operations = &world->getOperationManager();
        world->addReceiver(&deploys);
    }

    // A ready operation of the player, in the lowest free slot.
    Operation& ready(Player& owner) {
        auto* operation = new Operation(*world, world->getOperationTypeManager().get("Nuke"), owner);
        // Order and territory are both needed; without a target, executeOrders() leaves the
        // operation idle.
        operation->setOrderByName("Deploy");
        operation->setTerritory(&tile(*world, 1, 1));
        world->getOperationManager().add(operation);
        return *operation;
    }

    OperationManager& operations() { return world->getOperationManager(); }

    Player* human = nullptr;
    Player* computer = nullptr;
    DeployLog deploys;
};

TEST_F(OperationManagerTest, EmptyTables) {
    operations().executeOrders();
    EXPECT_FALSE(operations().hasOperationWithStallingState());
    // Only empty slots.
    ready(*human);
    ready(*human);
    // Removal leaves empty slots behind: the table still has size 2, and the calls below have to
    // pass over both.
    operations().remove(0, true);
    operations().remove(1, true);
    ASSERT_EQ(operations().getItems().size(), 2u);
    operations().executeOrders();
    EXPECT_FALSE(operations().hasOperationWithStallingState());
    EXPECT_TRUE(deploys.started.empty());
}

TEST_F(OperationManagerTest, ComputerPlayersOperationsStartFirstAtEveryCall) {
    std::set<bool> firstBeforeSecond;
    // If both orders of the human's operations were equally likely, 40 rounds would all agree with
    // a chance of 2 in 2^40, so the last check does not hang on luck.
    for (int call = 0; call < 40; ++call) {
        operations().deleteAll(true);
        // The human's operations hold the lower slots.
        Operation& first = ready(*human);
        Operation& second = ready(*human);
        Operation& bot = ready(*computer);
        deploys.started.clear();
        deploys.stalling.clear();
        operations().executeOrders();
        ASSERT_EQ(deploys.started.size(), 3u);
        EXPECT_EQ(deploys.started[0], &bot) << call;
        // Holds true for a round in which the first operation started ahead of the second and
        // false otherwise; size 2 means both were seen.
        firstBeforeSecond.insert(deploys.started[1] == &first);
        // Each start stalls the turn at once.
        EXPECT_EQ(deploys.stalling, (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(operations().hasOperationWithStallingState());
        EXPECT_TRUE(first.hasState(Operation::DEPLOY) && second.hasState(Operation::DEPLOY));
    }
    // Among the human's operations the order is drawn anew: both occur.
    EXPECT_EQ(firstBeforeSecond.size(), 2u);
}

TEST_F(OperationManagerTest, StallingEndsWithTheDeployment) {
    Operation& operation = ready(*human);
    Operation& waiting = ready(*human);
    waiting.setTerritory(nullptr);
    EXPECT_FALSE(operations().hasOperationWithStallingState());
    operations().executeOrders();
    EXPECT_TRUE(operation.hasState(Operation::DEPLOY));
    EXPECT_TRUE(waiting.hasState(Operation::IDLE));
    EXPECT_TRUE(operations().hasOperationWithStallingState());
    // One update ends Deploy and sends a further OPERATION_CHANGED, which has to be cleared from
    // the log before the next call is measured.
    operation.update(10000);
    EXPECT_FALSE(operations().hasOperationWithStallingState());
    // Called again, nothing restarts; the waiting one starts once targeted.
    deploys.started.clear();
    operations().executeOrders();
    EXPECT_TRUE(deploys.started.empty());
    waiting.setTerritory(&tile(*world, 2, 2));
    operations().executeOrders();
    // A single entry also shows that the operation deployed earlier was not started a second time.
    EXPECT_EQ(deploys.started, std::vector<Operation*>{&waiting});
}

} // namespace
