#include "game/World/Actions/Move.h"

#include <gtest/gtest.h>

#include "game/World/Actions/Drop.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Order;
using tarsune::world::Territory;
using tarsune::world::Unit;

// The route-search world with a "Scout" (land, 3 movement) whose Move and
// Drop orders carry their actions.
class ActionsUnitMove : public tarsune::testing::MoveTest {
protected:
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        writeGame("Units/Scout.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"1\" "
                                     "upkeep=\"1\"><orders><order name=\"Move\"><actions><move/></actions></order>"
                                     "<order name=\"Drop\"><actions><drop/></actions></order></orders></unit>");
        language->set("Units/Scout", "Scout");
    }

    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        human->getPathfinder().init();
    }

    Unit& scout(int x, int y, const std::string& order, Territory& target) {
        Unit& unit = addUnit("Scout", x, y, *human);
        unit.setOrderByName(order, true);
        unit.setTarget(&target, true);
        return unit;
    }
};

// A move ends its order once the unit stands on the target; a longer way
// takes one leg now and keeps the order for the next turn.
TEST_F(ActionsUnitMove, MoveEndsOnTheTarget) {
    const struct {
        const char* name;
        int toX;
        bool arrived;
    } cases[] = {{"within reach", 6, true}, {"beyond reach", 12, false}};
    int y = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = scout(3, y, Order::MOVE, at(c.toX, y));
        unit.executeOrder();
        EXPECT_NE(unit.getTerritory(), &at(3, y)) << "the unit set out";
        EXPECT_EQ(unit.getTerritory() == &at(c.toX, y), c.arrived);
        EXPECT_EQ(unit.getOrder() == nullptr, c.arrived);
        y += 4;
    }
}

// A drop from the owner's city lands the unit on the target and ends the
// order; without an idle pod the order is invalid and cancelled unmoved.
TEST_F(ActionsUnitMove, DropLandsFromOwnCity) {
    const struct {
        const char* name;
        bool pod;
        bool landed;
    } cases[] = {{"with a pod", true, true}, {"without a pod", false, false}};
    tarsune::world::Operation& pod = addPod(*human);
    int y = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pod.setState(c.pod ? tarsune::world::Operation::IDLE : tarsune::world::Operation::DEPLOY, false, false,
                     true);
        addCity(4, y, *human);
        Territory& target = at(15, y);
        Unit& unit = scout(4, y, Order::DROP, target);
        human->addSightedTerritory(target);
        unit.executeOrder();
        EXPECT_EQ(unit.getTerritory(), c.landed ? &target : &at(4, y));
        EXPECT_EQ(unit.getOrder(), nullptr);
        EXPECT_EQ(unit.hasState(Unit::DROP), c.landed);
        y += 4;
    }
}

} // namespace
