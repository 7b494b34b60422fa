/*
 * Damages an area with one random factor, then lets the players hit react to the operation's
 * owner. The territories fill a shared set of players, and diplomacy runs only after the whole
 * area has been damaged.
 */
#include "game/World/Actions/Damage.h"

#include <algorithm>
#include <set>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"
#include "engine/Core/Rand.h"
#include "game/World/Combat.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"

namespace tarsune::world {

Actions::Damage::Damage(const boost::property_tree::ptree& element)
    : radius(DataReader::getUnsignedInt(element, "<xmlattr>.radius", 0)) {}

// Judges the operation's target alone, not the other territories within the radius.
bool Actions::Damage::canExecute(Operation& operation) const {
    const Territory* target = operation.getTerritory();
    const Player* owner = operation.getPlayer();
    if (target == nullptr || owner == nullptr || !owner->hasSightedTerritory(*target) || target->hasNonEnemy(*owner)) {
        return false;
    }
    const Player* controller = target->getControllingPlayer();
    // Unclaimed land and the owner's own pass; another player's land passes only if that player is
    // an enemy.
    return controller == nullptr || controller == owner || owner->getDiplomacy().hasEnemy(*controller);
}

bool Actions::Damage::execute(Operation& operation) const {
    if (operation.getTerritory() == nullptr) {
        return true;
    }
    const Territory::Set area = getArea(operation, radius);
    // One factor for the whole area.
    const double power = operation.getPower(nullptr) * orvek::core::getThreadRand()._get(Combat::RANDOM_MIN, Combat::RANDOM_MAX);
    const bool cities = operation.getType().hasDamageCities();
    // Shared by the whole area, so a player hit on three territories is in it once and reacts
    // once.
    SetByID<Player> hit;
    for (Territory* territory : area) {
        territory->damage(power, cities, operation, hit);
    }
    Player* owner = operation.getPlayer();
    // The damage is already done here; without an owner there is just nobody to react to.
    if (owner == nullptr) {
        return true;
    }
    // Chosen by the operation's type, not by whether a city was in fact hit.
    const unsigned int reaction = cities ? DiplomacyAction::Condemn : DiplomacyAction::DeclareWar;
    // The hit players react in slot order, whatever the set's order.
    std::vector<Player*> players(hit.begin(), hit.end());
    std::sort(players.begin(), players.end(),
              [](const Player* a, const Player* b) { return a->getID() < b->getID(); });
    for (Player* player : players) {
        if (player == owner || player->isNative()) {
            continue;
        }
        Diplomacy& diplomacy = player->getDiplomacy();
        if (diplomacy.canPerformAction(reaction, *owner)) {
            diplomacy.performAction(reaction, *owner, std::string(), std::string(), std::string());
        }
    }
    return true;
}

} // namespace tarsune::world
