#pragma once

// A server world of 12 by 10 land tiles with a human and a computer player
// who know nothing of the map yet, cities placed on tiles and the events the
// players received.

#include <set>
#include <string>
#include <vector>

#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/PathTesting.h"

namespace tarsune::testing {

class PlayerFixture : public PathTest {
protected:
    void SetUp() override {
        PathTest::SetUp();
        writeGame("Features/Ruin.xml", "<feature type=\"Effect\" discoverable=\"true\"/>");
        writeGame("Units/Beast.xml", unitText("Creature", "discoverable=\"true\""));
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\"/>");
        writeGame("Units/Guard.xml", unitText("Tank", "cost=\"40\""));
        language->set("Units/Beast", "Beast");
        language->set("Units/Guard", "Guard");
        writeContent();
        loadPathWorld("12 10");
        for (tarsune::world::Player* player : {human, computer}) {
            player->setExploredTerritoriesByID({});
        }
        world->getParameters().setTurn(7);
        world->addReceiver(&messages);
    }

    // Further content of a test suite, written before the world loads.
    virtual void writeContent() {}

    void TearDown() override {
        world->removeReceiver(&messages);
        PathTest::TearDown();
    }

    // A city of the owner standing on and controlling the tile.
    tarsune::world::City& addCity(tarsune::world::Player& owner, int x, int y, const std::string& name,
                                  unsigned int population = 1) {
        auto* city = new tarsune::world::City(*world);
        city->setPlayer(&owner);
        city->setName(name);
        city->setPopulation(population);
        world->getCityManager().add(city);
        city->setTerritory(&at(x, y));
        return *city;
    }

    // The events of the type raised for the player, in table order.
    std::vector<tarsune::world::Event*> eventsOf(const tarsune::world::Player& player, unsigned int type) const {
        std::vector<tarsune::world::Event*> result;
        for (tarsune::world::Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == type && event->getReceiver() == static_cast<int>(player.getID())) {
                result.push_back(event);
            }
        }
        return result;
    }

    std::size_t countOf(const tarsune::world::Player& player, unsigned int type) const {
        return eventsOf(player, type).size();
    }

    MessageLog messages;
};

} // namespace tarsune::testing
