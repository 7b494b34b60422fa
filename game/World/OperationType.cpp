/*
 * Loads an operation type from its XML definition and answers questions about its cost, power,
 * reach and timing. The constructor runs load, which fills the attributes first, then hands the
 * child tags to the model, orders, states or the base class, and finally checks the two states
 * that Operation depends on. A definition that fails raises an exception out of the constructor,
 * so no half-loaded type comes into use. Durations pass through toMilliseconds both in the check
 * here and when an operation enters a state, so both agree on what counts as zero.
 */
#include "game/World/OperationType.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/Actions/Damage.h"
#include "game/World/DataReader.h"
#include "game/World/Order.h"
#include "game/World/Rounding.h"

namespace tarsune::world {

// Names are matched exactly, including case; a category not listed here makes loading fail.
const std::unordered_map<std::string, unsigned int> OperationType::CATEGORYMAP = {
    {"BlackHole", BLACK_HOLE}, {"DropPod", DROP_POD},       {"EMPBeam", EMP_BEAM},
    {"Growth", GROWTH},        {"Missile", MISSILE},        {"NanoRobots", NANO_ROBOTS},
    {"Promotion", PROMOTION},  {"Satellite", SATELLITE},    {"Shield", SHIELD},
    {"Bombardment", BOMBARDMENT}, {"ColonyPod", COLONY_POD},
};
const std::string OperationType::DEFAULT_IMAGE = "Reports/ResearchComplete/Operation";
const std::string OperationType::DIRECTORY = "Operations/";
const std::string OperationType::DEPLOY_STATE = "Deploy";
const std::string OperationType::DISAPPEAR_STATE = "Disappear";

OperationType::OperationType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : Producable(languageManager, name, path),
      category(0),
      damageCities(false),
      deployable(true),
      power(0.0) {
    load();
}

OperationType::~OperationType() = default;

void OperationType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("operation");
        // Read without a default, so a missing category throws, whereas the other attributes fall
        // back to a default.
        categoryName = root.get<std::string>("<xmlattr>.category");
        const auto found = CATEGORYMAP.find(categoryName);
        if (found == CATEGORYMAP.end()) {
            ORVEK_THROW(getName() + ": Invalid category: \"" + categoryName + "\".");
        }
        category = found->second;
        deployable = DataReader::getBool(root, "<xmlattr>.deployable", true);
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        power = DataReader::getDouble(root, "<xmlattr>.power", 0.0);
        damageCities = DataReader::getBool(root, "<xmlattr>.damageCities", false);
        for (const auto& child : root) {
            if (child.first == "model") {
                model.setType(DataReader::getUnsignedInt(child.second, "<xmlattr>.type", model.getType()));
            } else if (child.first == "orders") {
                orders.load(child.second);
            } else if (child.first == "states") {
                if (child.second.count("<xmlattr>") != 0) {
                    ORVEK_THROW("Invalid tag: \"<xmlattr>\".");
                }
                states.load(child.second);
            } else {
                // Boost keeps the root's attributes as a child of their own, so that child arrives
                // here too, along with the tags not handled above.
                TieredEntity::load(child);
            }
        }
        // An operation waits in each of the two states for its duration; a
        // deployment without time would hold up every turn.
        for (const std::string* name : {&DEPLOY_STATE, &DISAPPEAR_STATE}) {
            if (states.contains(*name) == nullptr) {
                ORVEK_THROW(getName() + ": Missing state: \"" + *name + "\".");
            }
        }
        // A duration of 0.9 truncates to 0 and is refused, while 1.0 passes. Disappear may be
        // zero, because Operation::onStateEnter finishes it at once.
        if (toMilliseconds(states.get(DEPLOY_STATE).getDuration()) == 0) {
            ORVEK_THROW(getName() + ": The state \"" + DEPLOY_STATE + "\" lasts less than one millisecond.");
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& OperationType::getDirectory() const {
    return DIRECTORY;
}

std::string OperationType::getStats(const WorldParameters* parameters, const Player* player) const {
    return "<icon texture='Attributes/Production'/> " +
           orvek::core::toString(Rounding::halfAwayFromZero(getCost(parameters, player)));
}

const Order* OperationType::getOrder(const std::string& name) const {
    return orders.find(name);
}

unsigned int OperationType::getBlastRadius() const {
    unsigned int radius = 0;
    for (const Order* order : getOrders()) {
        const Actions& actions = order->getActions();
        for (std::size_t i = 0; i < actions.getSize(); ++i) {
            // Actions other than Damage give null and are passed over. Radii of 2 and 5 across the
            // orders yield 5, and a type without Damage yields 0.
            if (const auto* damage = dynamic_cast<const Actions::Damage*>(&actions.getAction(i))) {
                radius = std::max(radius, damage->getRadius());
            }
        }
    }
    return radius;
}

double OperationType::getBasePower(const Player* /*player*/) const {
    double factor = 1.0;
    getModifiers().modifyBasePowerMultiplier(factor);
    double value = power * factor;
    // This modifier works on the already multiplied value: a power of 10 with a factor of 1.5
    // reaches it as 15. The player has no influence on the result.
    getModifiers().modifyBasePower(value);
    return value;
}

bool OperationType::isOffensiveHitter() const {
    return category == BLACK_HOLE || category == EMP_BEAM || category == MISSILE || category == BOMBARDMENT;
}

unsigned int OperationType::toMilliseconds(double duration) {
    // Written as a negation so that NaN, for which every comparison is false, also ends up as 0
    // together with zero and negative values.
    if (!(duration > 0.0)) {
        return 0;
    }
    // Must come before the cast, since converting a double beyond the target's range is undefined.
    // Below the limit the fraction is dropped, so 999.9 becomes 999.
    if (duration >= static_cast<double>(std::numeric_limits<unsigned int>::max())) {
        return std::numeric_limits<unsigned int>::max();
    }
    return static_cast<unsigned int>(std::trunc(duration));
}

bool OperationType::operator<(const OperationType& other) const {
    // Tier outranks name: "Z" in tier 1 comes before "A" in tier 2.
    if (getTier() != other.getTier()) {
        return getTier() < other.getTier();
    }
    return getName() < other.getName();
}

} // namespace tarsune::world
