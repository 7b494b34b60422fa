/*
 * Shifts how the other players stand toward one player by an amount read from data, and announces
 * each player changed.
 */
#include "game/World/Actions/ChangeStandings.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

Actions::ChangeStandings::ChangeStandings(const boost::property_tree::ptree& element)
    : delta(DataReader::getRequiredDouble(element, "<xmlattr>.delta")) {}

bool Actions::ChangeStandings::execute(Player& player) const {
    World& world = player.getWorld();
    for (Player* other : world.getPlayerManager().getItems()) {
        // The null test must come first, as the later ones use the pointer.
        if (other == nullptr || other == &player || other->isNative()) {
            continue;
        }
        // The change goes into the other player's diplomacy; the subject's own is not touched
        // here.
        other->getDiplomacy().changeStanding(delta, player);
        world.sendMessage(WorldMessage::PLAYER_CHANGED, other);
    }
    return true;
}

} // namespace tarsune::world
