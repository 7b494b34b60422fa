#include "game/World/Actions/Disband.h"

#include <gtest/gtest.h>

#include "game/World/WorldMessage.h"
#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Unit;
using tarsune::world::WorldMessage;

class ActionsUnitDisband : public tarsune::testing::UnitActionTest {};

// The unit always disappears and ends the order; its owner is paid the sell
// value unless the action says otherwise, and only on a tile where it may
// sell (controlled by itself or an ally).
TEST_F(ActionsUnitDisband, PaysSellValueUnlessTold) {
    world->getUnitTypeManager().get("Ranger").setCost(40.0);
    const struct {
        const char* name;
        const char* element;
        bool controlled;
        bool paid;
    } cases[] = {
        {"default", "<disband/>", true, true},
        {"gainCredits true", "<disband gainCredits=\"true\"/>", true, true},
        {"gainCredits false", "<disband gainCredits=\"false\"/>", true, false},
        {"uncontrolled tile", "<disband/>", false, false},
    };
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.controlled) {
            settle(tile(*world, x, 1), *owner);
        }
        Unit& unit = ranger(x, 1, "Disband", tile(*world, x, 1));
        const double value = unit.getSellValue(true);
        ASSERT_GT(value, 0.0);
        owner->setCredits(10.0);
        messages.clear();
        EXPECT_TRUE(list(c.element)->execute(unit));
        EXPECT_TRUE(unit.hasState(Unit::DISAPPEAR));
        EXPECT_DOUBLE_EQ(owner->getCredits(), c.paid ? 10.0 + value : 10.0);
        EXPECT_EQ(messages.count(WorldMessage::PLAYER_CHANGED), c.paid ? 1u : 0u);
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), 1u);
        ++x;
    }
}

} // namespace
