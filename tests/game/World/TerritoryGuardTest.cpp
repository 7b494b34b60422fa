#include <string>

#include <gtest/gtest.h>

#include "game/World/Diplomacy.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Order;
using tarsune::world::Player;
using tarsune::world::Unit;

// Sentries that can be set to guard, on the route-search map.
class TerritoryGuard : public tarsune::testing::MoveTest {
protected:
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        writeGame("Units/Sentry.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"2\" power=\"1\" sight=\"2\" "
                                      "upkeep=\"1\"><orders><order name=\"Guard\"/><order name=\"Move\"/></orders>"
                                      "</unit>");
        language->set("Units/Sentry", "Sentry");
    }

    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
    }
};

// An enemy arriving next to a guard that sees the tile wakes it; a guard
// of a player at peace, one that does not see the tile, or one too far away
// keeps guarding.
TEST_F(TerritoryGuard, EnemiesArrivingNearbyWakeTheGuards) {
    const struct {
        const char* name;
        bool war;
        int x, y;
        bool sees;
        bool woken;
    } cases[] = {
        {"an enemy next to the guard", true, 6, 5, true, true},
        {"a player at peace next to the guard", false, 6, 5, true, false},
        {"an enemy next to a guard that does not see the tile", true, 6, 5, false, false},
        {"an enemy three tiles away", true, 8, 5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Unit& guard = addUnit("Sentry", 5, 5, *human);
        guard.guard();
        ASSERT_EQ(guard.getOrderName(), Order::GUARD);
        if (c.war) {
            enterWar(*human, *computer);
        }
        if (c.sees) {
            human->setSightedTerritories();
            human->addSightedTerritory(at(c.x, c.y));
        }
        ASSERT_EQ(human->hasSightedTerritory(at(c.x, c.y)), c.sees);
        addUnit("Marine", c.x, c.y, *computer);
        EXPECT_EQ(guard.getOrderName() != Order::GUARD, c.woken) << guard.getOrderName();
    }
}

} // namespace
