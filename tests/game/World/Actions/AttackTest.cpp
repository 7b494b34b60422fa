#include "game/World/Actions/Attack.h"

#include <gtest/gtest.h>

#include "game/World/Order.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class ActionsUnitAttack : public tarsune::testing::UnitActionTest {};

// Valid against a city or a standing unit of a player at war with the owner,
// never against the owner's own, its ally's or a neutral's.
TEST_F(ActionsUnitAttack, ValidOnlyAgainstEnemies) {
    const struct {
        const char* name;
        Player* cityOwner;
        Player* unitOwner;
        bool destroyed;
        bool valid;
    } cases[] = {
        {"empty", nullptr, nullptr, false, false},
        {"own unit", nullptr, owner, false, false},
        {"own city", owner, nullptr, false, false},
        {"ally unit and city", ally, ally, false, false},
        {"neutral unit and city", neutral, neutral, false, false},
        {"enemy unit", nullptr, enemy, false, true},
        {"enemy unit destroyed", nullptr, enemy, true, false},
        {"enemy city", enemy, nullptr, false, true},
        {"enemy city, destroyed unit", enemy, enemy, true, true},
    };
    const auto actions = list("<attack/>");
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Territory& target = tile(*world, x, 3);
        if (c.cityOwner != nullptr) {
            settle(target, *c.cityOwner);
        }
        if (c.unitOwner != nullptr) {
            Unit& defender = unitOf(*c.unitOwner, x, 3, "", target);
            defender.setHealth(c.destroyed ? 0.0 : 1.0);
        }
        Unit& unit = ranger(x, 2, "Attack", target);
        EXPECT_EQ(actions->isValid(unit), c.valid);
        ++x;
    }
}

// Executable only with movement left and a weapon (its own, or its
// freight's for a transport).
TEST_F(ActionsUnitAttack, ExecutableWithMovementAndWeapon) {
    Territory& target = tile(*world, 3, 3);
    unitOf(*enemy, 3, 3, "", target);
    const auto actions = list("<attack/>");
    Unit& unit = ranger(3, 2, "Attack", target);
    EXPECT_TRUE(actions->canExecute(unit));
    unit.setMovement(0.0);
    EXPECT_FALSE(actions->canExecute(unit));
    unit.setMovement(1.0);
    unit.getSpec().setWeaponType(world->getWeaponTypeManager().get("None"));
    EXPECT_FALSE(actions->canExecute(unit));
}

// The fight takes place against an enemy in range and the order ends; an
// attack on a target without enemies cancels the order and keeps the list
// from ending it as done.
TEST_F(ActionsUnitAttack, ExecuteFightsOrCancels) {
    Territory& target = tile(*world, 4, 3);
    Unit& defender = unitOf(*enemy, 4, 3, "", target);
    Unit& unit = ranger(4, 2, "Attack", target);
    const auto actions = list("<attack/>");
    EXPECT_TRUE(actions->execute(unit));
    EXPECT_EQ(unit.getOpponent(), &defender);
    EXPECT_EQ(defender.getOpponent(), &unit);
    EXPECT_EQ(unit.getMovement(), 0.0);

    Territory& empty = tile(*world, 6, 1);
    Unit& idle = ranger(6, 2, "Attack", empty);
    EXPECT_FALSE(actions->execute(idle));
    EXPECT_EQ(idle.getOrder(), nullptr);
    EXPECT_EQ(idle.getTarget(), idle.getTerritory());
}

} // namespace
