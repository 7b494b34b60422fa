#pragma once

// For the city turn tests: a server world on an 8 x 6 land map with two faction players (a human
// and a computer player), the natives, and what a city can produce: a
// farm, a sellable-less monument, a launch site with a cooldown that grants
// a scan, the headquarters, the two infinite producables, a scan operation
// and a colony pod.

#include <string>
#include <vector>

#include "engine/Core/Packet.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Producable.h"
#include "game/World/ProductionItem.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/OperationTesting.h"
#include "tests/support/Found.h"

namespace tarsune::testing {

// The names of what a city's production queue holds, first to last.
inline std::vector<std::string> queueOf(const tarsune::world::City& city) {
    std::vector<std::string> names;
    for (const tarsune::world::ProductionItem& item : city.getProductionQueue()) {
        names.push_back(item.getProducable().getName());
    }
    return names;
}

class CityTurnMapTest : public MapTest {
protected:
    // Further content files of a test, written before the worlds load.
    virtual void writeContent() {}

    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"/>");
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        writeGame("Features/Hive.xml", "<feature type=\"City\"/>");
        writeGame("Buildings/Farm.xml", "<building cost=\"40\" upkeep=\"1\"/>");
        writeGame("Buildings/Monument.xml", "<building cost=\"30\" upkeep=\"0\" sellable=\"false\"/>");
        writeGame("Buildings/Silo.xml", "<building cost=\"50\" upkeep=\"1\" cooldown=\"3\"><cooldownModifiers>"
                                        "<modifier><effects><operations name=\"Scan\"/></effects></modifier>"
                                        "</cooldownModifiers></building>");
        writeGame("Buildings/Headquarters.xml", "<building cost=\"20\" upkeep=\"0\"/>");
        writeGame("Buildings/BlackHoleBuilding.xml", "<building cost=\"90\" upkeep=\"1\"/>");
        writeGame("InfiniteProducables/CreditsInf.xml", "<infiniteProducable/>");
        writeGame("InfiniteProducables/GrowthInf.xml", "<infiniteProducable/>");
        writeGame("Operations/Scan.xml", operationText("Satellite", "cost=\"25\" power=\"4\""));
        writeGame("Units/Pod.xml", unitText("Colonizer", "cost=\"30\""));
        writeGame("Weapons/Nothing.xml", "<weapon category=\"None\"><branches><branch unitCategory=\"Colonizer\" "
                                         "icon=\"Weapons/None\"/></branches></weapon>");
        writeContent();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            territory->setLand(true);
        }
        ada = addPlayer("Ada", "Pilgrims");
        ada->setHumanControlled(true);
        bot = addPlayer("Bot", "Pilgrims");
        bot->setAIControlled(true);
        natives = addPlayer("", "Swarm");
        // Names for the cities the tests found.
        for (const char* list : {"Pilgrims", "Swarm", "Neutral"}) {
            language->set(std::string("Cities/") + list + "Count", 40u);
            for (unsigned int i = 0; i < 40; ++i) {
                language->set(std::string("Cities/") + list + std::to_string(i),
                              std::string(list) + std::to_string(i));
            }
        }
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        MapTest::TearDown();
    }

    tarsune::world::Player* addPlayer(const std::string& name, const std::string& faction) {
        auto* player = new tarsune::world::Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return player;
    }

    // A city of the owner founded on (x, y) as the game founds it, then
    // named after its tile and given that population.
    tarsune::world::City& found(tarsune::world::Player& owner, int x, int y, unsigned int population,
                                const std::string& feature = "City") {
        tarsune::world::City* city = &testsupport::found(
            tile(*world, x, y).addCity(feature, owner),
            "a city founded on " + std::to_string(x) + ", " + std::to_string(y) + " (one already stands there?)");
        city->setName("City" + std::to_string(x) + std::to_string(y));
        city->setPopulation(population);
        if (!owner.isNative()) {
            city->refreshHarvestableTerritories();
            city->allocateIdleColonists();
        }
        // What the founding announced is not the test's.
        messages.clear();
        return *city;
    }

    tarsune::world::BuildingType& building(const std::string& name) {
        return world->getBuildingTypeManager().get(name);
    }

    // The events of the type addressed to the player, oldest first.
    std::vector<tarsune::world::Event*> events(unsigned int type, const tarsune::world::Player& receiver) {
        std::vector<tarsune::world::Event*> result;
        for (tarsune::world::Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == type &&
                event->getReceiver() == static_cast<int>(receiver.getID())) {
                result.push_back(event);
            }
        }
        return result;
    }

    tarsune::world::Player* ada = nullptr;
    tarsune::world::Player* bot = nullptr;
    tarsune::world::Player* natives = nullptr;
    MessageLog messages;
};

} // namespace tarsune::testing
