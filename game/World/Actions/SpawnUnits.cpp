/*
 * Creates a configured number of units from one combination of type, weapon, device and armor. An
 * operation places them on its territory, while a player gets them in the city with the most
 * people. Both paths share the spawn helper, which builds a unit, sets its state and only then
 * adds it to the world.
 */
#include "game/World/Actions/SpawnUnits.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

Actions::SpawnUnits::SpawnUnits(const boost::property_tree::ptree& element)
    : armor(element.get<std::string>("<xmlattr>.armor")),
      count(DataReader::getUnsignedInt(element, "<xmlattr>.count", 1)),
      device(element.get<std::string>("<xmlattr>.device")),
      type(element.get<std::string>("<xmlattr>.type")),
      weapon(element.get<std::string>("<xmlattr>.weapon")) {}

namespace {

// One new unit of the unit spec for the player on the territory.
void spawn(World& world, const UnitSpec& spec, Territory& territory, Player& player) {
    // Not deleted here: the unit outlives this function once it is added to the world.
    auto* unit = new Unit(world, spec, territory, player);
    unit->setState(Unit::APPEAR, true, false, false);
    Unit::addToWorld(*unit);
}

} // namespace

// The null tests must stay in front, since the later conditions dereference both pointers.
bool Actions::SpawnUnits::canExecute(Operation& operation) const {
    const Territory* target = operation.getTerritory();
    const Player* owner = operation.getPlayer();
    return target != nullptr && owner != nullptr && target->isLand() && owner->hasSightedTerritory(*target) &&
           owner->canEnterTerritory(*target) && !target->hasNonAllied(*owner);
}

bool Actions::SpawnUnits::execute(Operation& operation) const {
    Territory* target = operation.getTerritory();
    Player* owner = operation.getPlayer();
    // Only the null tests are repeated here; land, sight, entry and non-allied units are left to
    // canExecute.
    if (target == nullptr || owner == nullptr) {
        return true;
    }
    World& world = operation.getWorld();
    for (unsigned int i = 0; i < count; ++i) {
        const UnitSpec* spec = world.getUnitSpecManager().get(type, weapon, device, armor);
        spawn(world, *spec, *target, *owner);
        // Sight is refreshed after each unit, so a count of 3 refreshes it three times.
        owner->setSightedTerritories();
    }
    return true;
}

bool Actions::SpawnUnits::execute(Player& player) const {
    World& world = player.getWorld();
    // The most populous city; the first in ID order among equals.
    City* largest = nullptr;
    for (City* city : world.getCityManager().getItems()) {
        // Entries may be null, and a city without a territory cannot receive units. The strict
        // comparison keeps the earlier city on a tie: with populations 5, 8 and 8 the second one
        // wins.
        if (city != nullptr && city->getPlayer() == &player && city->getTerritory() != nullptr &&
            (largest == nullptr || city->getPopulation() > largest->getPopulation())) {
            largest = city;
        }
    }
    // A player without a suitable city gets false, unlike an operation lacking its target or
    // owner, which gets true.
    if (largest == nullptr) {
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const UnitSpec* spec = world.getUnitSpecManager().get(type, weapon, device, armor);
        spawn(world, *spec, *largest->getTerritory(), player);
    }
    return true;
}

} // namespace tarsune::world
