// The terraformer's orders of the game's own data set, as a player gives
// them: ordered onto a tile beside the player's city, the former works there
// for the turns its order says and leaves the improvement behind.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "tests/game/World/GameTesting.h"
#include "tests/support/TurnPlaying.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class FormerOrders : public tarsune::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world = makeGame(true, 0, 1);
        world->create(1357u);
        ada = &world->getPlayerManager().get(0);
        // The pods land in the steps of the first turn.
        testsupport::playTurn(*world);
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr && territory->isLand() && territory->canAddCity(*ada) &&
                plainNeighbor(*territory) != nullptr) {
                site = territory;
                break;
            }
        }
        ASSERT_NE(site, nullptr);
        auto* settler =
            new Unit(*world, *world->getUnitSpecManager().get("Settler", "None", "None", "None"), *site, *ada);
        world->getUnitManager().add(settler);
        settler->setTarget(site, false);
        settler->setOrderByName("BuildCity", false);
        settler->executeOrder();
        ASSERT_NE(site->getCity(), nullptr);
    }

    void TearDown() override {
        world.reset();
        GameTest::TearDown();
    }

    // A neighbour of the territory with nothing on its land but its
    // ecoregion: no vegetation, improvement, bonus or city.
    Territory* plainNeighbor(const Territory& territory) const {
        for (Territory* neighbor : territory.getNeighbors()) {
            if (neighbor != nullptr && neighbor->isLand() && !neighbor->isBoundary() &&
                !neighbor->hasFeatureWithType(tarsune::world::Feature::VEGETATION) &&
                !neighbor->hasFeatureWithType(tarsune::world::Feature::MODIFICATION) &&
                !neighbor->hasFeatureWithType(tarsune::world::Feature::RESOURCE_BONUS) &&
                !neighbor->hasFeatureWithType(tarsune::world::Feature::TERRAIN) && neighbor->getCity() == nullptr &&
                neighbor->getUnits().empty()) {
                return neighbor;
            }
        }
        return nullptr;
    }

    // The game's steps until no unit is arriving or leaving and the computer
    // players' units have come to rest (their orders go first), then one
    // that carries out the human's.
    void settle() {
        for (int step = 0;
             step < 200 && (world->getUnitManager().hasUnitWithStallingState() || computerUnitsMoving()); ++step) {
            world->update(10000);
        }
        world->update(10000);
    }

    void playTurn() {
        testsupport::playTurn(*world);
        settle();
    }

    bool computerUnitsMoving() const {
        for (const Unit* unit : world->getUnitManager().getItems()) {
            if (unit != nullptr && unit->getPlayer() != nullptr && unit->getPlayer()->isAIControlled() &&
                tarsune::world::UnitManager::isStillMoving(*unit)) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<tarsune::world::World> world;
    Player* ada = nullptr;
    Territory* site = nullptr;
};

// Ordered onto the tile it stands on, the former works from that step on and
// the farm stands in the step of its last turn of work; ordered from the city
// beside it, it spends its move on the way and starts the next turn. Between
// the turns it keeps its order, with its moves spent.
TEST_F(FormerOrders, AFormerOrderedToFarmAPlainTileBesideACityLeavesAFarmAfterItsBuildTime) {
    Territory* field = plainNeighbor(*site);
    ASSERT_NE(field, nullptr);
    for (const bool onTheField : {true, false}) {
        SCOPED_TRACE(onTheField ? "standing on the field" : "coming from the city");
        ASSERT_FALSE(field->hasFeature("Farm"));
        auto* former = new Unit(*world, *world->getUnitSpecManager().get("Former", "None", "None", "None"),
                                onTheField ? *field : *site, *ada);
        world->getUnitManager().add(former);
        const tarsune::world::Order* order = former->getType()->getOrderByName("BuildFarm");
        ASSERT_NE(order, nullptr);
        const unsigned int duration = order->getDuration();
        ASSERT_GT(duration, 1u);
        ASSERT_TRUE(former->canMove());
        // The client's test for the button, then the order as the server
        // applies the player's command.
        ASSERT_TRUE(former->isValidOrderForTarget("BuildFarm", *field));
        former->setTarget(field, true);
        former->setOrderByName("BuildFarm", true);
        settle();
        const unsigned int turnsToFarm = onTheField ? duration - 1 : duration;
        for (unsigned int turn = 1; turn <= turnsToFarm; ++turn) {
            SCOPED_TRACE(turn);
            EXPECT_FALSE(field->hasFeature("Farm")) << "before its build time";
            ASSERT_NE(former->getOrder(), nullptr) << "the order was dropped";
            EXPECT_EQ(former->getOrder()->getName(), "BuildFarm");
            EXPECT_FALSE(former->canMove());
            playTurn();
        }
        EXPECT_TRUE(field->hasFeature("Farm"));
        EXPECT_EQ(former->getTerritory(), field);
        EXPECT_EQ(former->getOrder(), nullptr) << "the order ends with the farm";
        if (onTheField) {
            field->removeFeature("Farm");
        }
        former->disband(false);
        settle();
    }
}

} // namespace
