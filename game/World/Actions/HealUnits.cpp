/*
 * Restores the health of the operation owner's units on the target and announces each one healed;
 * a missing target counts as done.
 */
#include "game/World/Actions/HealUnits.h"

#include <vector>

#include <boost/property_tree/ptree.hpp>
#include "game/World/Operation.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

Actions::HealUnits::HealUnits(const boost::property_tree::ptree& /*element*/) {}

bool Actions::HealUnits::execute(Operation& operation) const {
    Territory* target = operation.getTerritory();
    if (target == nullptr) {
        return true;
    }
    // A copy of the list, so the loop does not depend on the territory's own list staying
    // unchanged.
    const std::vector<Unit*> stack = target->getUnits();
    for (Unit* unit : stack) {
        if (unit->getPlayer() == operation.getPlayer()) {
            unit->resetHealth();
            operation.getWorld().sendMessage(WorldMessage::UNIT_CHANGED, unit);
        }
    }
    return true;
}

} // namespace tarsune::world
