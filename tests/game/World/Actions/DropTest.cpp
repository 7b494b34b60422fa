/*
 * Covers when a drop is offered to a player and when it is valid for a unit. The first test adds
 * pods step by step until the owner has an idle one. The second starts from a set-up that meets
 * the conditions and changes one thing per row, with a single pod serving the whole table.
 */
#include "game/World/Actions/Drop.h"

#include <gtest/gtest.h>

#include "tests/game/World/Actions/UnitActionTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::Unit;

class ActionsUnitDrop : public tarsune::testing::UnitActionTest {};

// Offered only to a player with an idle drop pod of its own.
TEST_F(ActionsUnitDrop, AvailableWithIdlePod) {
    const auto actions = list("<drop/>");
    EXPECT_FALSE(actions->isAvailable(*owner)) << "no pod";
    pod(*neutral);
    EXPECT_FALSE(actions->isAvailable(*owner)) << "another player's pod";
    Operation& busy = pod(*owner);
    busy.setState(Operation::DEPLOY, false, false, true);
    EXPECT_FALSE(actions->isAvailable(*owner)) << "a deploying pod";
    // The first pod is still deploying, so the true answer is owed to this second, idle one.
    pod(*owner);
    EXPECT_TRUE(actions->isAvailable(*owner));
}

// A drop leaves from the owner's own city for a sighted land tile that the
// owner may enter and where no enemy stands; each failing condition alone
// makes the order invalid.
TEST_F(ActionsUnitDrop, ValidFromOwnCityToOpenLand) {
    // NO_POD means that the pod is busy, not that it is missing. The last two values spoil
    // nothing: land of an enemy or an ally may be entered, while CLOSED, a neutral's land, may
    // not.
    enum Spoil { NONE, NO_POD, WATER, NO_CITY, FOREIGN_CITY, UNSIGHTED, CLOSED, ENEMY_UNIT, ENEMY_TILE, ALLY_TILE };
    const struct {
        const char* name;
        Spoil spoil;
        bool valid;
    } cases[] = {
        {"all met", NONE, true},
        {"busy pod", NO_POD, false},
        {"target water", WATER, false},
        {"not in a city", NO_CITY, false},
        {"in an ally's city", FOREIGN_CITY, false},
        {"target not sighted", UNSIGHTED, false},
        {"target held by a neutral", CLOSED, false},
        {"enemy unit on target", ENEMY_UNIT, false},
        {"target held by an enemy", ENEMY_TILE, true},
        {"target held by an ally", ALLY_TILE, true},
    };
    const auto actions = list("<drop/>");
    Operation& ready = pod(*owner);
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own home and target, eight cases to a band of three rows. The ninth,
        // with x = 8, has its home in column 0, row 3 and its target in row 5.
        const int column = x % 8;
        const int row = x / 8 * 3;
        ++x;
        Territory& home = tile(*world, column, row);
        Territory& target = tile(*world, column, row + 2);
        if (c.spoil != NO_CITY) {
            settle(home, c.spoil == FOREIGN_CITY ? *ally : *owner);
        }
        Unit& unit = ranger(column, row, "Drop", target);
        if (c.spoil == WATER) {
            target.setLand(false);
        }
        if (c.spoil != UNSIGHTED) {
            owner->addSightedTerritory(target);
        }
        if (c.spoil == CLOSED || c.spoil == ENEMY_TILE || c.spoil == ALLY_TILE) {
            settle(target, c.spoil == CLOSED ? *neutral : c.spoil == ENEMY_TILE ? *enemy : *ally);
        }
        if (c.spoil == ENEMY_UNIT) {
            unitOf(*enemy, column, row + 2, "", target);
        }
        // Set on every row, or the pod would stay in deployment for the rows after "busy pod".
        ready.setState(c.spoil == NO_POD ? Operation::DEPLOY : Operation::IDLE, false, false, true);
        EXPECT_EQ(actions->isValid(unit), c.valid);
        EXPECT_EQ(actions->canExecute(unit), c.valid);
        if (c.valid) {
            // Only valid rows can show this, as canExecute is false for the others already.
            unit.setMovement(0.0);
            EXPECT_FALSE(actions->canExecute(unit)) << "no movement left";
        }
    }
}

} // namespace
