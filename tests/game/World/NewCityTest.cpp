// A faction's first cities on the game's own data set, founded by a settler
// as a player founds them: the first colonist works where the city produces,
// and stays there through the turns that follow, queue or no queue.

#include <memory>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class NewCityTest : public tarsune::testing::GameTest {
protected:
    // A city that a settler of the player founds, with the data set's own
    // order, on the first land where the player may found one.
    City* found(tarsune::world::World& world, Player& player) {
        for (Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory == nullptr || !territory->isLand() || !territory->canAddCity(player)) {
                continue;
            }
            auto* settler =
                new Unit(world, *world.getUnitSpecManager().get("Settler", "None", "None", "None"), *territory, player);
            world.getUnitManager().add(settler);
            settler->setTarget(territory, false);
            settler->setOrderByName("BuildCity", false);
            settler->executeOrder();
            return territory->getCity();
        }
        return nullptr;
    }
};

TEST_F(NewCityTest, TheFirstColonistOfANewCityProducesAndStaysThere) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    // Minerals to last the turns ahead, whatever the cities' workers use.
    ada.setMinerals(1000);
    // The headquarters, then a second city.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n == 0 ? "the first city" : "a second city");
        City* city = found(*world, ada);
        ASSERT_NE(city, nullptr);
        ASSERT_EQ(city->getPopulation(), 1u);
        EXPECT_EQ(city->getWorkers(), 1u);
        EXPECT_GT(city->getProductionPerTurn(), 0.0);
        // A turn of the city with nothing to build keeps the worker.
        city->getProductionQueue().clear();
        city->process(0);
        city->process(1);
        EXPECT_EQ(city->getWorkers(), 1u);
        EXPECT_GT(city->getProductionPerTurn(), 0.0);
    }
}

// Where the faction's minerals would not last with one more worker, a
// further city's first colonist mines for the cities that work; the first
// city works all the same.
TEST_F(NewCityTest, AFurtherCitysFirstColonistMinesWhereTheMineralsWouldNotLast) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(0);
    City* first = found(*world, ada);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWorkers(), 1u);
    // Nothing in stock, and the balance short of what a worker uses up.
    ASSERT_LT(ada.getMineralsPerTurn(), City::PRODUCTION_PER_WORKER);
    City* second = nullptr;
    // A second city on land it can mine.
    for (int n = 0; n < 8 && second == nullptr; ++n) {
        City* city = found(*world, ada);
        ASSERT_NE(city, nullptr);
        if (city->getMinersMax() > 0) {
            second = city;
        }
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getWorkers(), 0u);
    EXPECT_EQ(second->getMiners(), 1u);
    EXPECT_GT(second->getGrossMineralsPerTurn(), 0.0);
    // Its turn keeps the miner where nothing else is wanted more.
    second->process(0);
    second->process(1);
    EXPECT_EQ(second->getMiners() + second->getWorkers() + second->getFarmers() + second->getScientists(),
              second->getPopulation());
}

} // namespace
