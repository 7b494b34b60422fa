/*
 * Reads an order from its content element and decides when a unit may carry it out. load() derives
 * from the name whether the order needs a target or a path, and the same name later selects the
 * range rule, so a name is behaviour and not just a label. moveInExecutionRange() asks
 * isInExecutionRange() first and moves the unit if the answer is no. The name also forms the key
 * of the icon and, with "Hint" appended, of the help text.
 */
#include "game/World/Order.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/DataReader.h"
#include "game/World/Unit.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::world {

const std::string Order::ATTACK = "Attack";
const std::string Order::AUTOMATIZE = "Automatize";
const std::string Order::BUILD_CITY = "BuildCity";
const std::string Order::BUILD_FARM = "BuildFarm";
const std::string Order::BUILD_FORT = "BuildFort";
const std::string Order::BUILD_MINE = "BuildMine";
const std::string Order::BUILD_ROAD = "BuildRoad";
const std::string Order::CLEAR_FOREST = "ClearForest";
const std::string Order::CLEAR_FUNGUS = "ClearFungus";
const std::string Order::CLEAR_WASTELAND = "ClearWasteland";
const std::string Order::DEPLOY = "Deploy";
const std::string Order::DESTROY_IMPROVEMENT = "DestroyImprovement";
const std::string Order::DESTROY_ROAD = "DestroyRoad";
const std::string Order::DISBAND = "Disband";
const std::string Order::DROP = "Drop";
const std::string Order::GROW_FOREST = "GrowForest";
const std::string Order::GROW_FUNGUS = "GrowFungus";
const std::string Order::GUARD = "Guard";
const std::string Order::HOLD_POSITION = "HoldPosition";
const std::string Order::HEAL = "Heal";
const std::string Order::IMPROVE_ECOREGION = "ImproveEcoregion";
const std::string Order::IMPROVE_CLOSEST_CITY = "ImproveClosestCity";
const std::string Order::MOVE = "Move";
const std::string Order::REFIT = "Refit";
const std::string Order::SKIP = "Skip";
const std::string Order::WORSEN_ECOREGION = "WorsenEcoregion";
const std::string Order::DIRECTORY = "Orders/";

Order::Order(const boost::property_tree::ptree& element)
    : duration(0),
      durationState(0),
      hidden(false),
      pathRequirement(false),
      additional(false),
      targetRequirement(false) {
    load(element);
}

Order::~Order() = default;

void Order::load(const boost::property_tree::ptree& element) {
    duration = DataReader::getUnsignedInt(element, "<xmlattr>.duration", 0);
    const std::string stateName = element.get<std::string>("<xmlattr>.durationState", "");
    // Without the attribute, durationState keeps the 0 from the constructor and no state name is
    // looked up.
    if (!stateName.empty()) {
        durationState = Unit::getStateIDFromName(stateName);
    }
    // There is no default here: a missing name makes the property tree throw, so the order is not
    // built.
    name = element.get<std::string>("<xmlattr>.name");
    additional = DataReader::getBool(element, "<xmlattr>.additional", false);
    hidden = DataReader::getBool(element, "<xmlattr>.hidden", false);
    // A drop takes a target but no path, an attack and a move take both, and other names take
    // neither.
    targetRequirement = name == ATTACK || name == MOVE || name == DROP;
    pathRequirement = name == ATTACK || name == MOVE;
    for (const auto& child : element) {
        if (child.first == "actions") {
            actions.load(child.second);
        } else if (child.first == "requirements") {
            requirements.load(child.second);
        } else if (child.first != "<xmlattr>") {
            ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
        }
    }
}

std::string Order::getIcon() const {
    return DIRECTORY + name;
}

std::string Order::getHint(const orvek::core::LanguageManager& languageManager) const {
    return languageManager.get(getIcon() + "Hint");
}

bool Order::isInExecutionRange(const Unit& unit) const {
    const Territory* territory = unit.getTerritory();
    const Territory* target = unit.getTarget();
    if (name == ATTACK) {
        const WeaponType* weapon = unit.getWeaponType();
        if (weapon == nullptr || territory == nullptr || target == nullptr) {
            return false;
        }
        const unsigned int distance = unit.getWorld().getTileDistance(*territory, *target);
        // Both ends of the range count: with a minimum of 2 and a maximum of 4, the distances 2, 3
        // and 4 pass while 1 and 5 do not.
        return distance >= weapon->getRangeMin() && distance <= weapon->getRangeMax();
    }
    if (name == DROP) {
        return true;
    }
    // Other orders are carried out on the target tile itself. Without the null test, a unit with
    // neither territory nor target would pass, as two null pointers are equal.
    return territory != nullptr && territory == target;
}

bool Order::moveInExecutionRange(Unit& unit) const {
    if (name == MOVE) {
        // Moving itself is the work of the order's actions.
        return true;
    }
    if (isInExecutionRange(unit)) {
        return true;
    }
    return unit.move();
}

} // namespace tarsune::world
