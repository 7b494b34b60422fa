#pragma once

// The map of the order tests, all land, with the owner "Ada", her ally
// "Bea", the neutral "Cid" and the enemy "Dov"; the "Ranger" carries an
// order for every unit action, the data set has a drop pod, and the server
// world's messages are logged.

#include <memory>
#include <string>

#include "game/World/Actions.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/game/World/OrderTesting.h"

namespace tarsune::testing {

class UnitActionTest : public OrderMapTest {
protected:
    std::string rangerOrders() const override {
        return OrderMapTest::rangerOrders() +
               "<order name=\"Guard\"><actions><guard/></actions></order>"
               "<order name=\"HoldPosition\"><actions><holdPosition/></actions></order>"
               "<order name=\"Skip\"><actions><skip/></actions></order>"
               "<order name=\"Heal\"><actions><holdPositionUntilHealed/></actions></order>"
               "<order name=\"Kill\"><actions><kill/></actions></order>"
               "<order name=\"Disband\"><actions><disband/></actions></order>"
               "<order name=\"BuildCity\"><actions><buildCity/></actions></order>";
    }

    void writeContent() override {
        writeGame("Operations/Pod.xml", operationText("DropPod", "deployable=\"false\"",
                                                      "<orders><order name=\"Deploy\"/></orders>",
                                                      operationStates("20", "0")));
    }

    void SetUp() override {
        OrderMapTest::SetUp();
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory != nullptr) {
                territory->setLand(true);
            }
        }
        ally = addPlayer("Bea");
        neutral = addPlayer("Cid");
        enemy = addPlayer("Dov");
        owner->getDiplomacy().enterAlliance(*ally);
        owner->getDiplomacy().enterWar(*enemy);
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        OrderMapTest::TearDown();
    }

    tarsune::world::Player* addPlayer(const std::string& name) {
        auto* player = new tarsune::world::Player(*world, name, "");
        world->getPlayerManager().add(player);
        return player;
    }

    // A ranger as OrderMapTest::ranger makes it, owned by the player.
    tarsune::world::Unit& unitOf(tarsune::world::Player& player, int x, int y, const std::string& orderName,
                                 tarsune::world::Territory& target) {
        tarsune::world::Unit& unit = ranger(x, y, orderName, target);
        unit.setPlayer(&player);
        return unit;
    }

    // A city of the player on the territory that controls it.
    tarsune::world::City& settle(tarsune::world::Territory& territory, tarsune::world::Player& player) {
        auto* city = new tarsune::world::City(*world);
        city->setPlayer(&player);
        world->getCityManager().add(city);
        territory.setCity(city);
        territory.setControllingCity(city);
        return *city;
    }

    // An idle drop pod of the player.
    tarsune::world::Operation& pod(tarsune::world::Player& player) {
        auto* operation =
            new tarsune::world::Operation(*world, world->getOperationTypeManager().get("Pod"), player);
        world->getOperationManager().add(operation);
        return *operation;
    }

    // A list of the actions written inside an "actions" element.
    static std::unique_ptr<tarsune::world::Actions> list(const std::string& inner) {
        auto actions = std::make_unique<tarsune::world::Actions>();
        actions->load(parseElement("<actions>" + inner + "</actions>"));
        return actions;
    }

    tarsune::world::Player* ally = nullptr;
    tarsune::world::Player* neutral = nullptr;
    tarsune::world::Player* enemy = nullptr;
    MessageLog messages;
};

} // namespace tarsune::testing
