/*
 * Builds a list of actions from a property tree and puts each question about an order to the whole
 * list. load() finds the class for every child element in the tag table, and the list owns the
 * resulting raw pointers until unload() deletes them. The yes-or-no methods walk the list in
 * order, stop at the first refusal and answer true for an empty list, apart from the gates that
 * canExecute() puts before its walk. execute() does not ask isValid(), isAvailable() or
 * canExecute() itself, so a caller that depends on those answers has to ask first.
 */
#include "game/World/Actions.h"

#include <memory>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/Actions/AddFeature.h"
#include "game/World/Actions/Attack.h"
#include "game/World/Actions/Automatize.h"
#include "game/World/Actions/BuildCity.h"
#include "game/World/Actions/ChangeStandings.h"
#include "game/World/Actions/CheckForCity.h"
#include "game/World/Actions/CheckForMovement.h"
#include "game/World/Actions/CheckForUnits.h"
#include "game/World/Actions/Damage.h"
#include "game/World/Actions/DestroyFeatureWithType.h"
#include "game/World/Actions/Disband.h"
#include "game/World/Actions/Drop.h"
#include "game/World/Actions/Guard.h"
#include "game/World/Actions/HasAttribute.h"
#include "game/World/Actions/Heal.h"
#include "game/World/Actions/HealUnits.h"
#include "game/World/Actions/HoldPosition.h"
#include "game/World/Actions/ImproveEcoregion.h"
#include "game/World/Actions/Kill.h"
#include "game/World/Actions/KillAllUnits.h"
#include "game/World/Actions/Move.h"
#include "game/World/Actions/PromoteUnits.h"
#include "game/World/Actions/RemoveFeature.h"
#include "game/World/Actions/RemoveFeatureWithType.h"
#include "game/World/Actions/RevealTerritories.h"
#include "game/World/Actions/Skip.h"
#include "game/World/Actions/SpawnStarterOperations.h"
#include "game/World/Actions/SpawnStarterUnits.h"
#include "game/World/Actions/SpawnUnits.h"
#include "game/World/Actions/WorsenEcoregion.h"
#include "game/World/Operation.h"
#include "game/World/Unit.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

using Maker = Actions::Action* (*)(const boost::property_tree::ptree&);

// Gives every action class the same function signature, so that the table below can hold one plain
// pointer per tag. T needs a constructor that takes the element, and the caller becomes the owner
// of the returned object.
template <typename T>
Actions::Action* make(const boost::property_tree::ptree& element) {
    return new T(element);
}

// The vocabulary of actions: the tag of an element and the action it builds,
// tested in this order.
const std::pair<const char*, Maker> VOCABULARY[] = {
    {"addFeature", &make<Actions::AddFeature>},
    {"attack", &make<Actions::Attack>},
    {"automatize", &make<Actions::Automatize>},
    {"buildCity", &make<Actions::BuildCity>},
    {"changeStandings", &make<Actions::ChangeStandings>},
    {"checkForCity", &make<Actions::CheckForCity>},
    {"checkForMovement", &make<Actions::CheckForMovement>},
    {"checkForUnits", &make<Actions::CheckForUnits>},
    {"damage", &make<Actions::Damage>},
    {"destroyFeatureWithType", &make<Actions::DestroyFeatureWithType>},
    {"disband", &make<Actions::Disband>},
    {"drop", &make<Actions::Drop>},
    {"guard", &make<Actions::Guard>},
    {"hasAttribute", &make<Actions::HasAttribute>},
    {"healUnits", &make<Actions::HealUnits>},
    {"holdPosition", &make<Actions::HoldPosition>},
    {"holdPositionUntilHealed", &make<Actions::Heal>},
    {"improveEcoregion", &make<Actions::ImproveEcoregion>},
    {"kill", &make<Actions::Kill>},
    {"killAllUnits", &make<Actions::KillAllUnits>},
    {"move", &make<Actions::Move>},
    {"promoteUnits", &make<Actions::PromoteUnits>},
    {"removeFeature", &make<Actions::RemoveFeature>},
    {"removeFeatureWithType", &make<Actions::RemoveFeatureWithType>},
    {"revealTerritories", &make<Actions::RevealTerritories>},
    {"skip", &make<Actions::Skip>},
    {"spawnStarterOperations", &make<Actions::SpawnStarterOperations>},
    {"spawnStarterUnits", &make<Actions::SpawnStarterUnits>},
    {"spawnUnits", &make<Actions::SpawnUnits>},
    {"worsenEcoregion", &make<Actions::WorsenEcoregion>},
};

// Whether the world has no local controller or the unit is its.
bool belongsToController(const Unit& unit) {
    const World& world = unit.getWorld();
    // The controller is fetched only once hasController() has confirmed it. In a world without
    // one, every unit passes.
    return !world.hasController() || unit.getPlayer() == &world.getController();
}

} // namespace

Actions::Actions() = default;

Actions::~Actions() {
    unload();
}

void Actions::load(const boost::property_tree::ptree& element) {
    // The old actions go first, so a second load replaces the list instead of extending it. When
    // the new element then fails, the old actions are already gone.
    unload();
    for (const auto& child : element) {
        Maker maker = nullptr;
        for (const auto& [tag, candidate] : VOCABULARY) {
            if (child.first == tag) {
                maker = candidate;
                break;
            }
        }
        // Tags are compared exactly, so "Move" ends here although "move" is in the table.
        if (maker == nullptr) {
            ORVEK_THROW("Unknown action \"" + child.first + "\".");
        }
        std::unique_ptr<Action> action(maker(child.second));
        // push_back may throw when the vector has to grow, and until it has succeeded the
        // unique_ptr still owns the action. Released earlier, the action would leak in that case;
        // never released, it would be deleted while the list still points to it.
        actions.push_back(action.get());
        action.release();
    }
}

void Actions::unload() {
    for (Action* action : actions) {
        // Deleting through the base class reaches the derived destructor because Action declares
        // its own as virtual.
        delete action;
    }
    // Without this, the destructor or the next load() would delete the same pointers again.
    actions.clear();
}

void Actions::add(Action* action) {
    // Ownership passes on entry: if the list cannot grow, the action is deleted as the exception
    // leaves, so the caller must not delete it in either case.
    std::unique_ptr<Action> owned(action);
    actions.push_back(owned.get());
    owned.release();
}

bool Actions::isValid(Operation& operation) const {
    for (const Action* action : actions) {
        if (!action->isValid(operation)) {
            return false;
        }
    }
    return true;
}

bool Actions::isValid(Player& player) const {
    for (const Action* action : actions) {
        if (!action->isValid(player)) {
            return false;
        }
    }
    return true;
}

bool Actions::isValid(Unit& unit) const {
    for (const Action* action : actions) {
        if (!action->isValid(unit)) {
            return false;
        }
    }
    return true;
}

std::string Actions::getObstacle(Unit& unit) const {
    for (const Action* action : actions) {
        if (!action->isValid(unit)) {
            std::string obstacle = action->getObstacle(unit);
            // A refusal without a reason does not end the search. If the first action refuses with
            // an empty key, the second agrees and the third refuses with a key, the third one's
            // key is returned.
            if (!obstacle.empty()) {
                return obstacle;
            }
        }
    }
    return "";
}

bool Actions::isAvailable(const Operation& operation) const {
    for (const Action* action : actions) {
        if (!action->isAvailable(operation)) {
            return false;
        }
    }
    return true;
}

bool Actions::isAvailable(const Player& player) const {
    for (const Action* action : actions) {
        if (!action->isAvailable(player)) {
            return false;
        }
    }
    return true;
}

bool Actions::isAvailable(const Unit& unit) const {
    for (const Action* action : actions) {
        if (!action->isAvailable(unit)) {
            return false;
        }
    }
    return true;
}

bool Actions::canExecute(Operation& operation) const {
    // Asked before the walk, so even an empty list cannot run for an operation that fails this
    // gate.
    if (operation.hasStallingState() || !operation.belongsToController()) {
        return false;
    }
    for (const Action* action : actions) {
        if (!action->canExecute(operation)) {
            return false;
        }
    }
    return true;
}

// Unlike the other two overloads, this one has no gate of its own: the actions alone decide, and
// an empty list can run for any player.
bool Actions::canExecute(Player& player) const {
    for (const Action* action : actions) {
        if (!action->canExecute(player)) {
            return false;
        }
    }
    return true;
}

bool Actions::canExecute(Unit& unit) const {
    // Ownership is tested here by the local helper, not by a method of the unit as for operations.
    if (unit.hasState(Unit::MOVE) || unit.hasStallingState() || !belongsToController(unit)) {
        return false;
    }
    for (const Action* action : actions) {
        if (!action->canExecute(unit)) {
            return false;
        }
    }
    return true;
}

bool Actions::execute(Operation& operation) const {
    for (const Action* action : actions) {
        // A false return is a stop signal without rollback. If the second of three actions returns
        // false, the first one's effects remain and the third never runs, so a checking action
        // must stand before those it is meant to hold back.
        if (!action->execute(operation)) {
            return false;
        }
    }
    return true;
}

bool Actions::execute(Player& player) const {
    for (const Action* action : actions) {
        if (!action->execute(player)) {
            return false;
        }
    }
    return true;
}

bool Actions::execute(Unit& unit) const {
    for (const Action* action : actions) {
        if (!action->execute(unit)) {
            return false;
        }
    }
    return true;
}

double Actions::getLandscapingPriority(const Player& player, const Territory& territory) const {
    double priority = 0.0;
    for (const Action* action : actions) {
        if (!action->isAvailable(player)) {
            // Drops the sum gathered so far: a first action worth -2 followed by an unavailable
            // one gives 0, not -2.
            return 0.0;
        }
        // Opposite signs offset each other: -3 and 1 give -2, which still counts as wanted.
        priority += action->getLandscapingPriority(player, territory);
    }
    return priority;
}

} // namespace tarsune::world
