/*
 * Has the owner's modifiers grant their operations when an operation is carried out. The check
 * asks only for a territory, so execute tests the owner itself.
 */
#include "game/World/Actions/SpawnStarterOperations.h"

#include <boost/property_tree/ptree.hpp>
#include "game/World/Modifiers.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"

namespace tarsune::world {

Actions::SpawnStarterOperations::SpawnStarterOperations(const boost::property_tree::ptree& /*element*/) {}

bool Actions::SpawnStarterOperations::canExecute(Operation& operation) const {
    return operation.getTerritory() != nullptr;
}

bool Actions::SpawnStarterOperations::execute(Operation& operation) const {
    if (Player* owner = operation.getPlayer()) {
        // The null arguments mean no city and no building.
        owner->getModifiers().modifyOperations(*owner, nullptr, nullptr);
    }
    return true;
}

} // namespace tarsune::world
