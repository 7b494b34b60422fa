#pragma once

// The control map with a second faction player, buildings that pollute and
// cost upkeep, units with and without upkeep, a native faction with an
// aggression report, and helpers that staff a city and list the events a
// player received: the ground for a player's turn, its sums and pollution.

#include <algorithm>
#include <string>
#include <vector>

#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/ControlTesting.h"

namespace tarsune::testing {

class EconomyMapTest : public ControlMapTest {
protected:
    void SetUp() override {
        ControlMapTest::SetUp();
        bo = new world::Player(*world, "Bo", "Pilgrims");
        world->getPlayerManager().add(bo);
        exploreAll(*bo);
        language->set("GUI/INFINITY", "Never");
        world->getParameters().setTurn(20);
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        ControlMapTest::TearDown();
    }

    void writeContent() override {
        // The natives report when their counter has run down to 0.
        writeGame("Factions/Swarm.xml", "<faction color=\"Green\" native=\"1\"><reports>"
                                        "<report caption=\"Reports/Now\" initialRestOffset=\"0\" "
                                        "texture=\"Reports/A\"/></reports></faction>");
        writeGame("Buildings/Smelter.xml",
                  "<building cost=\"60\" upkeep=\"2\">" + effects("<pollution add=\"12\"/>") + "</building>");
        writeGame("Buildings/Statue.xml", "<building cost=\"20\" upkeep=\"0\"/>");
        writeGame("Units/Guard.xml", unitText("Trooper", "cost=\"40\" upkeep=\"6\""));
        writeGame("Units/Drone.xml", unitText("Trooper", "cost=\"40\" upkeep=\"0\""));
        language->set("Units/Guard", "Guard");
        language->set("Units/Drone", "Drone");
        moreContent();
    }

    // Content of a suite's own.
    virtual void moreContent() {}

    // Sets the city's colonist pools (the population is their sum, at least
    // the given one) and buildings, and refreshes its owner's output.
    void staff(world::City& city, unsigned int farmers, unsigned int miners, unsigned int workers,
               unsigned int scientists, const std::vector<std::string>& buildings = {},
               unsigned int population = 0) {
        rewrite(city, [&](world::City::Record& record) {
            record.farmers = farmers;
            record.miners = miners;
            record.workers = workers;
            record.scientists = scientists;
            record.population = std::max(farmers + miners + workers + scientists, population);
            record.buildings.clear();
            for (const std::string& name : buildings) {
                record.buildings.insert(&world->getBuildingTypeManager().get(name));
            }
        });
        city.refreshHarvestableTerritories();
        city.refreshHarvestingTerritories();
    }

    world::Unit& unit(const std::string& type, world::Player& owner, Territory& where) {
        const world::UnitSpec* unitSpec = world->getUnitSpecManager().get(type, "None", "None", "None");
        auto* made = new world::Unit(*world, *unitSpec, where, owner);
        world->getUnitManager().add(made);
        return *made;
    }

    // The events of the type addressed to the player, oldest first.
    std::vector<world::Event*> events(unsigned int type, const world::Player& receiver) const {
        std::vector<world::Event*> result;
        for (world::Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == type &&
                event->getReceiver() == static_cast<int>(receiver.getID())) {
                result.push_back(event);
            }
        }
        return result;
    }

    // The types of every event the player received, oldest first.
    std::vector<unsigned int> typesOf(const world::Player& receiver) const {
        std::vector<unsigned int> result;
        for (const world::Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getReceiver() == static_cast<int>(receiver.getID())) {
                result.push_back(event->getType());
            }
        }
        return result;
    }

    world::Player* bo = nullptr;
    MessageLog messages;
};

} // namespace tarsune::testing
