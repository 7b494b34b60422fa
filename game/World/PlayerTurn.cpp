#include "game/World/Player.h"

#include <algorithm>

#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/AI/AI.h"
#include "game/World/Unit.h"
#include "game/World/BuildingType.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

// The player's turn.

void Player::addEvent(unsigned int type) {
    if (sentEvents.count(type) != 0) {
        return;
    }
    if (world.getEventManager().raise(type, static_cast<int>(getID())) != nullptr) {
        sentEvents.insert(type);
    }
}

void Player::process() {
    if (!aiControlled) {
        revealedTerritories.clear();
    }
    proceedAdvancementDurations();
    setSightedTerritories();
    setContacts();
    diplomacy->process();
    refreshResourceOutput();
    processResources();
    processResearch();
    processCities();
    acquireAdvancements();
    // The cities' output as the turn has left them.
    refreshResourceOutput();
    processEvents();
    reportScheduler->process();
    // A computer player's revealed tiles counted in this turn's sight.
    if (aiControlled) {
        revealedTerritories.clear();
    }
}

void Player::processCities() {
    // The snapshot keeps each city's ID, so that a city razed in its turn is
    // never reached through its freed memory again.
    std::vector<std::pair<unsigned int, City*>> cities;
    for (City* city : getCities()) {
        cities.emplace_back(city->getID(), city);
    }
    CityManager& table = world.getCityManager();
    for (unsigned int pass : {0u, 1u}) {
        for (const auto& [id, city] : cities) {
            if (table.contains(id) == city && city->getPlayer() == this) {
                city->process(pass);
            }
        }
    }
}

void Player::processEvents() {
    EventManager& events = world.getEventManager();
    const int receiver = static_cast<int>(getID());
    if (food + getFoodPerTurn() < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Food"});
    }
    if (minerals + getMineralsPerTurn() < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Minerals"});
    }
    if (credits + getCreditsPerTurn(true) < 0.0) {
        events.raise(Event::OutOfResource, receiver, {"Credits"});
    }
    if (getMoraleMin() <= -4.0) {
        addEvent(Event::FlavorCityUnrest);
    }
    if (getPollutionMax() >= 4.0) {
        addEvent(Event::FlavorEmpirePollutionThresholdReached);
    }
    if (getHabitatMin() < 0.0) {
        addEvent(Event::FlavorPopulationLimitReached);
    }
}

void Player::processResources() {
    food = std::max(food + getFoodPerTurn(), 0.0);
    minerals = std::max(minerals + getMineralsPerTurn(), 0.0);
    // Without a target the turn's research is lost.
    if (researchingTechnology != nullptr) {
        researchLeftOver += getResearchPerTurn(false);
    }
    const double before = credits;
    credits += getCreditsPerTurn(false);
    // The first turn that ends in debt is free; a second one in a row sells.
    if (!isNative() && before < 0.0 && credits < 0.0) {
        disbandAndDismantle(-credits);
    }
    world.sendMessage(WorldMessage::PLAYER_CHANGED, this);
}

void Player::disbandAndDismantle(double deficit) {
    // A unit already leaving the map (disbanded or dying earlier in the
    // turn) is not sold a second time.
    std::vector<Unit*> units;
    for (Unit* unit : getUnits()) {
        if (!unit->hasState(Unit::DISAPPEAR) && !unit->hasState(Unit::DIE) && !unit->hasState(Unit::REMOVE)) {
            units.push_back(unit);
        }
    }
    std::vector<std::pair<City*, BuildingType*>> buildings = getBuildings();
    EventManager& events = world.getEventManager();
    const int receiver = static_cast<int>(getID());
    // Takes the entry at a random index, the last one filling its place.
    auto take = [](auto& list) {
        const unsigned int index = orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(list.size() - 1));
        auto taken = list[index];
        list[index] = list.back();
        list.pop_back();
        return taken;
    };
    while (deficit > 0.0) {
        if (!units.empty()) {
            // With buildings left as well, one draw in three takes a building.
            if (buildings.empty() || orvek::core::getThreadRand()._get(0u, 2u) != 0) {
                Unit* unit = take(units);
                if (unit->getUpkeep() == 0.0) {
                    continue;
                }
                const double value = unit->getSellValue(true);
                orvek::core::Packet data;
                data.encode(unit->getTerritory() != nullptr ? unit->getTerritory()->getID() : 0u, 4);
                events.raise(Event::UnitDisbanded, receiver, {unit->getEventName()}, &data);
                unit->disband(true);
                deficit -= value;
                continue;
            }
        } else if (buildings.empty()) {
            break;
        }
        const auto [city, building] = take(buildings);
        if (building->getUpkeep(this) == 0.0) {
            continue;
        }
        // A city sells one building a turn, none under a takeover penalty and
        // never an unsellable one: what stays is neither reported nor counted.
        if (!city->canSell(*building)) {
            continue;
        }
        const double value = city->getSellValue(*building);
        orvek::core::Packet data;
        data.encode(city->getID(), 2);
        data.encode(city->getTerritory() != nullptr ? city->getTerritory()->getID() : 0u, 4);
        events.raise(Event::BuildingDismantled, receiver, {city->getName(), building->getName()}, &data);
        city->sell(*building);
        deficit -= value;
    }
}

bool Player::hasRoomToExpand() const {
    return std::any_of(exploredTerritories.begin(), exploredTerritories.end(), [this](const Territory* territory) {
        return territory->canAddCity(*this) && territory->getColonizationPriority() < 0.0;
    });
}

// A new game for a kept player.

void Player::reset() {
    delete pathfinder;
    pathfinder = nullptr;
    delete unitDesignManager;
    unitDesignManager = nullptr;
    delete statistics;
    statistics = nullptr;
    delete reportScheduler;
    reportScheduler = nullptr;
    delete diplomacy;
    diplomacy = nullptr;
    delete ai;
    ai = nullptr;

    growthPool.clear();
    advancementModifiers = Modifiers();
    factionModifiers = Modifiers();
    attributes.clear();
    producableUnitSpecs.clear();
    advancementDurations.clear();
    advancements.clear();
    completedAdvancements.clear();
    contacts.clear();
    credits = 20.0;
    defeated = false;
    disabledFormerOrders.clear();
    discoveredFeatures.clear();
    discoveredUnitTypes.clear();
    eliminated = false;
    era = 0;
    exploredTerritories.clear();
    ++exploredResets;
    food = 10.0;
    foodPenalty = 0.0;
    headquarters = nullptr;
    minerals = 10.0;
    mineralsPenalty = 0.0;
    modifiers = Modifiers();
    researchProgress.clear();
    researchLeftOver = 0.0;
    researchingTechnology = nullptr;
    revealedTerritories.clear();
    sentEvents.clear();
    sightedTerritories.clear();
    ++sightedChanges;
    startTerritory = nullptr;
    taxRate = 10;
    technologies.clear();
    travelOnWater = false;
    winner = false;
    recordedOperations.clear();

    // The owned objects in the constructor's order, each as a new player
    // gets it.
    ai = new ai::AI(*this);
    diplomacy = new Diplomacy(*this);
    reportScheduler = new ReportScheduler(*this);
    statistics = new Statistics(*this);
    setFaction(faction);
    unitDesignManager = new UnitDesignManager(*this, world.getUnitDesignFactory());
}

} // namespace tarsune::world
