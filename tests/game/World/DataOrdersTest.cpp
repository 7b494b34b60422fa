#include <string>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

// The orders of the game's own data set, played on a generated world.
class DataOrdersTest : public tarsune::testing::GameTest {};

// A unit that founds a city is spent by it: it leaves the map and cannot
// found a second one.
TEST_F(DataOrdersTest, FoundingACitySpendsTheFounder) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    const double credits = ada.getCredits();
    unsigned int founded = 0;
    for (const char* type : {"Settler", "Colonizer"}) {
        SCOPED_TRACE(type);
        // A land tile the player may found on, two tiles from any city.
        Territory* site = nullptr;
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr && territory->isLand() && territory->canAddCity(ada) &&
                territory->getControllingCity() == nullptr) {
                site = territory;
                break;
            }
        }
        ASSERT_NE(site, nullptr);
        auto* founder = new Unit(*world, *world->getUnitSpecManager().get(type, "None", "None", "None"), *site, ada);
        world->getUnitManager().add(founder);
        founder->setTarget(site, false);
        founder->setOrderByName("BuildCity", false);
        founder->executeOrder();
        ASSERT_NE(site->getCity(), nullptr);
        EXPECT_EQ(site->getCity()->getPlayer(), &ada);
        ++founded;
        EXPECT_EQ(ada.getCities().size(), founded);
        // Spent, not sold: the founder disappears and pays nothing back.
        EXPECT_TRUE(founder->hasState(Unit::DISAPPEAR));
        EXPECT_EQ(founder->getOrder(), nullptr);
        EXPECT_DOUBLE_EQ(ada.getCredits(), credits);
    }
}

} // namespace
