/*
 * Adds each territory in an operation's area to the owner's revealed ones, then refreshes the
 * owner's sight and announces the change. The radius defaults to 1. Without a territory or owner
 * nothing happens, yet the result is true.
 */
#include "game/World/Actions/RevealTerritories.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

Actions::RevealTerritories::RevealTerritories(const boost::property_tree::ptree& element)
    : radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 1)) {}

bool Actions::RevealTerritories::execute(Operation& operation) const {
    Player* owner = operation.getPlayer();
    if (operation.getTerritory() == nullptr || owner == nullptr) {
        return true;
    }
    for (Territory* territory : getArea(operation, radius)) {
        owner->addRevealedTerritory(*territory);
    }
    // Runs once after the loop, when the whole area has been added.
    owner->setSightedTerritories();
    operation.getWorld().sendMessage(WorldMessage::PLAYER_CHANGED, owner);
    return true;
}

} // namespace tarsune::world
