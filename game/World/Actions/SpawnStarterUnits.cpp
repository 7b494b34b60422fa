#include "game/World/Actions/SpawnStarterUnits.h"

#include <boost/property_tree/ptree.hpp>
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Modifiers.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::world {

Actions::SpawnStarterUnits::SpawnStarterUnits(const boost::property_tree::ptree& /*element*/) {}

bool Actions::SpawnStarterUnits::canExecute(Operation& operation) const {
    return operation.getTerritory() != nullptr;
}

bool Actions::SpawnStarterUnits::execute(Operation& operation) const {
    Player* owner = operation.getPlayer();
    Territory* target = operation.getTerritory();
    if (owner == nullptr || target == nullptr) {
        return true;
    }
    owner->getModifiers().modifyUnits(*owner, *target);
    // Each human is welcomed once, by its own landing: a welcome addressed to
    // every player would greet each human once for every human in the game.
    if (!owner->isAIControlled()) {
        operation.getWorld().getEventManager().raise(Event::FlavorWelcome, static_cast<int>(owner->getID()));
    }
    return true;
}

} // namespace tarsune::world
