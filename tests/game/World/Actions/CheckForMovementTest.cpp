/*
 * Tests two conditions of action lists with tables of cases: a unit's movement and health, and
 * whose units stand on an operation's target. Each case is put to isValid and canExecute, which
 * must agree.
 */
#include "game/World/Actions/CheckForMovement.h"

#include <gtest/gtest.h>

#include "game/World/Actions/CheckForUnits.h"
#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class ActionsUnitConditions : public tarsune::testing::UnitActionTest {};

// Movement left and a unit that is not destroyed, for the order's validity
// and its execution alike.
TEST_F(ActionsUnitConditions, CheckForMovement) {
    const struct {
        const char* name;
        double movement;
        double health;
        bool moves;
    } cases[] = {
        {"full", 1.0, 1.0, true},     {"some left", 0.25, 1.0, true}, {"none left", 0.0, 1.0, false},
        {"destroyed", 1.0, 0.0, false}, {"wounded", 1.0, 0.5, true},
    };
    const auto actions = list("<checkForMovement/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = ranger(1, 1, "", tile(*world, 2, 1));
        // Each failing row spoils one value only: "none left" keeps full health and "destroyed"
        // keeps full movement. A quarter of a point is enough to pass.
        unit.setMovement(c.movement);
        unit.setHealth(c.health);
        EXPECT_EQ(actions->isValid(unit), c.moves);
        EXPECT_EQ(actions->canExecute(unit), c.moves);
    }
}

// Units of the operation's owner, or failing that of an ally, on its target.
TEST_F(ActionsUnitConditions, CheckForUnitsOnOperationTarget) {
    const auto actions = list("<checkForUnits/>");
    Operation& operation = pod(*owner);
    EXPECT_FALSE(actions->isValid(operation)) << "no target";

    const struct {
        const char* name;
        Player* player;
        bool found;
    } cases[] = {
        {"empty", nullptr, false}, {"own", owner, true},     {"ally", ally, true},
        {"neutral", neutral, false}, {"enemy", enemy, false},
    };
    // Each case takes a new column of row 4, so a unit placed for one case does not stand on the
    // target of the next.
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Territory& target = tile(*world, x, 4);
        if (c.player != nullptr) {
            unitOf(*c.player, x, 4, "", target);
        }
        // The same pod is aimed anew each time, so the answer has to follow the current target.
        operation.setTerritory(&target);
        EXPECT_EQ(actions->isValid(operation), c.found);
        EXPECT_EQ(actions->canExecute(operation), c.found);
        ++x;
    }
    // For a unit the action keeps the base answer.
    Unit& unit = ranger(1, 1, "", tile(*world, 7, 4));
    // No case has put a unit on (7, 4), so this true does not come from finding units on the
    // target.
    EXPECT_TRUE(actions->isValid(unit));
}

} // namespace
