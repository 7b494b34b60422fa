#include "game/World/Actions/Guard.h"

#include <string>

#include <gtest/gtest.h>

#include "game/World/Actions/HoldPosition.h"
#include "game/World/Actions/Skip.h"
#include "game/World/Order.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Order;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

class ActionsUnitHolding : public tarsune::testing::UnitActionTest {};

// Guard, hold position and skip give the unit their order on its own tile
// and never end it: the list answers false on every turn, and the order is
// announced only when it changes.
TEST_F(ActionsUnitHolding, OrderStaysUntilChanged) {
    const struct {
        const char* tag;
        const std::string& order;
    } cases[] = {{"guard", Order::GUARD}, {"holdPosition", Order::HOLD_POSITION}, {"skip", Order::SKIP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Unit& unit = ranger(2, 2, "Move", tile(*world, 5, 3));
        const auto actions = list(std::string("<") + c.tag + "/>");
        messages.clear();
        EXPECT_FALSE(actions->execute(unit));
        EXPECT_EQ(unit.getOrderName(), c.order);
        EXPECT_EQ(unit.getTarget(), &tile(*world, 2, 2));
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), 1u);
        messages.clear();
        EXPECT_FALSE(actions->execute(unit));
        EXPECT_EQ(unit.getOrderName(), c.order);
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), 0u);
    }
}

// Executed as the unit's own order across turns, the order is kept.
TEST_F(ActionsUnitHolding, GuardOrderKeptByExecution) {
    Unit& unit = ranger(2, 2, Order::GUARD, tile(*world, 2, 2));
    for (int turn = 0; turn < 3; ++turn) {
        unit.setMovement(1.0);
        unit.executeOrder();
        EXPECT_EQ(unit.getOrderName(), Order::GUARD) << "turn " << turn;
    }
}

// Healing holds the unit until its health is full; at full health the
// order is neither valid nor executable and its execution cancels it.
TEST_F(ActionsUnitHolding, HealUntilFullHealth) {
    const struct {
        double health;
        bool valid;
        bool finished;
    } cases[] = {{0.0, true, false}, {0.5, true, false}, {0.999, true, false}, {1.0, false, true}};
    const auto actions = list("<holdPositionUntilHealed/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        Unit& unit = ranger(1, 1, "", tile(*world, 1, 1));
        unit.setHealth(c.health);
        EXPECT_EQ(actions->isValid(unit), c.valid);
        EXPECT_EQ(actions->canExecute(unit), c.valid);
        EXPECT_EQ(actions->execute(unit), c.finished);
        EXPECT_EQ(unit.getOrderName(), Order::HEAL);
    }
    Unit& healed = ranger(3, 1, Order::HEAL, tile(*world, 3, 1));
    healed.executeOrder();
    EXPECT_EQ(healed.getOrder(), nullptr) << "a healthy unit's heal order is cancelled";
}

// Killing ends the order at once: no health left, the unit dies.
TEST_F(ActionsUnitHolding, KillEndsTheUnit) {
    Unit& unit = ranger(2, 2, "Kill", tile(*world, 2, 2));
    messages.clear();
    EXPECT_TRUE(list("<kill/>")->execute(unit));
    EXPECT_EQ(unit.getHealth(), 0.0);
    EXPECT_TRUE(unit.hasState(Unit::DIE));
    EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), 1u);
}

} // namespace
