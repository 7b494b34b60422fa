/*
 * Puts the city check to a unit and to an operation for four kinds of city owner, once in its
 * plain form and once with allied set to false. The fixture adds two players, one allied with the
 * owner and one not. Each case places the city first on the unit's own tile and then on the tile
 * that both the unit and the operation target, which shows which of the two is consulted.
 */
#include "game/World/Actions/CheckForCity.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/World/Actions.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "tests/game/World/OrderTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Actions;
using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;

class CheckForCityTest : public tarsune::testing::OrderMapTest {
protected:
    void SetUp() override {
        OrderMapTest::SetUp();
        ally = new Player(*world, "Bea", "");
        world->getPlayerManager().add(ally);
        neutral = new Player(*world, "Cid", "");
        world->getPlayerManager().add(neutral);
        owner->getDiplomacy().enterAlliance(*ally);
    }

    // A city of the player (none: no city) on the territory.
    void settle(Territory& territory, Player* player) {
        // Cases reuse the same two tiles, so the city of the case before must go first, also when
        // no new one follows.
        territory.setCity(nullptr);
        if (player == nullptr) {
            return;
        }
        auto* city = new City(*world);
        city->setPlayer(player);
        world->getCityManager().add(city);
        territory.setCity(city);
    }

    Player* ally = nullptr;
    Player* neutral = nullptr;
};

TEST_F(CheckForCityTest, CitiesByOwner) {
    Actions any;
    any.load(parseElement("<actions><checkForCity/></actions>"));
    // With allied set to false the owner's and the ally's cities are turned down, which leaves the
    // neutral one.
    Actions foreign;
    foreign.load(parseElement("<actions><checkForCity allied=\"false\"/></actions>"));
    Territory& here = tile(*world, 1, 1);
    Territory& there = tile(*world, 3, 3);
    tarsune::world::Unit& unit = ranger(1, 1, "Move", there);
    tarsune::world::Operation operation(*world);
    const struct {
        const char* owner;
        Player* player;
        bool any;
        bool foreign;
    } cases[] = {
        {"none", nullptr, false, false},
        {"own", owner, true, false},
        {"ally", ally, true, false},
        {"neutral", neutral, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        // A unit looks where it stands, whatever its target holds.
        settle(here, c.player);
        // With the target empty, a true answer can only come from the tile under the unit.
        settle(there, nullptr);
        EXPECT_EQ(any.isValid(unit), c.any);
        EXPECT_EQ(any.canExecute(unit), c.any);
        EXPECT_EQ(foreign.isValid(unit), c.foreign);
        // An operation looks at its target, and answers false without one.
        settle(here, nullptr);
        // The city is now on the target alone, so the unit answers false even for owners it
        // accepted a moment ago.
        settle(there, c.player);
        EXPECT_FALSE(any.isValid(unit));
        // The operation still holds the target of the previous case, so it is taken away before
        // the check without one.
        operation.setTerritory(nullptr);
        EXPECT_FALSE(any.isValid(operation));
        operation.setTerritory(&there);
        EXPECT_EQ(any.isValid(operation), c.any);
        EXPECT_EQ(foreign.isValid(operation), false) << "an operation without an owner has no foreign city";
    }
    settle(there, nullptr);
}

} // namespace
