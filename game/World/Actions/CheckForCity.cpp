#include "game/World/Actions/CheckForCity.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/City.h"
#include "game/World/DataReader.h"
#include "game/World/Diplomacy.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::world {

Actions::CheckForCity::CheckForCity(const boost::property_tree::ptree& element)
    : allied(DataReader::getBool(element, "<xmlattr>.allied", true)) {}

bool Actions::CheckForCity::test(const Player* player, const Territory* territory) const {
    const City* city = territory == nullptr ? nullptr : territory->getCity();
    if (city == nullptr) {
        return false;
    }
    if (allied) {
        return true;
    }
    const Player* owner = city->getPlayer();
    if (player == nullptr || owner == player) {
        return false;
    }
    return owner == nullptr || !player->getDiplomacy().hasAlly(*owner);
}

bool Actions::CheckForCity::canExecute(Operation& operation) const {
    return isValid(operation);
}

bool Actions::CheckForCity::canExecute(Unit& unit) const {
    return isValid(unit);
}

bool Actions::CheckForCity::isValid(Operation& operation) const {
    return test(operation.getPlayer(), operation.getTerritory());
}

bool Actions::CheckForCity::isValid(Unit& unit) const {
    // The city the unit stands in, not the one at its target.
    return test(unit.getPlayer(), unit.getTerritory());
}

} // namespace tarsune::world
