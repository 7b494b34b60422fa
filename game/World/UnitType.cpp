/*
 * Reads a unit type from its XML file and answers questions about it: base values, orders,
 * permitted territories and display order. The constructor calls load, which checks the category
 * and field names against the maps below, reads the root's attributes and then hands the child
 * elements to the group, model, orders, restrictions and states, or to the base class. Errors on
 * the way are rethrown as one exception that describes the load. The getters afterwards return
 * what was loaded, and several accept a player without using it.
 */
#include "game/World/UnitType.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/DataReader.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Rounding.h"
#include "game/World/Territory.h"

namespace tarsune::world {

const std::string UnitType::DIRECTORY = "Units/";
const std::string UnitType::DEFAULT_IMAGE = "Reports/ResearchComplete/Unit";
// The largest unsigned value, so that a category missing from SORTMAP sorts behind those listed
// there.
const unsigned int UnitType::NO_RANK = std::numeric_limits<unsigned int>::max();

// Names are matched exactly, including case: "Tank" is found and "tank" makes the load fail.
const std::unordered_map<std::string, UnitType::CATEGORY> UnitType::CATEGORYMAP = {
    {"Aircraft", AIRCRAFT}, {"ATV", ATV},   {"Colonizer", COLONIZER}, {"Creature", CREATURE},
    {"Former", FORMER},     {"Mech", MECH}, {"Tank", TANK},           {"Transport", TRANSPORT},
    {"Trooper", TROOPER},   {"Watercraft", WATERCRAFT}};

const std::unordered_map<std::string, UnitType::FIELD> UnitType::FIELDMAP = {
    {"Air", AIR}, {"Land", LAND}, {"Water", WATER}};

// Creatures have no rank.
const std::unordered_map<unsigned int, unsigned int> UnitType::SORTMAP = {
    {AIRCRAFT, 6}, {ATV, 3}, {COLONIZER, 0}, {FORMER, 1},     {MECH, 7},
    {TANK, 4},     {TRANSPORT, 8}, {TROOPER, 2}, {WATERCRAFT, 5}};

// Model types have their own numbering, separate from CATEGORY: AIRCRAFT is 0 here and 1 there, so
// the two must not be mixed. Creature, Transport and Trooper are categories only; a model of such
// a unit has to name one of the types listed here.
const std::unordered_map<std::string, UnitType::Model::TYPE> UnitType::Model::TYPE_MAP = {
    {"Aircraft", AIRCRAFT}, {"ATV", ATV},   {"Colonizer", COLONIZER},   {"Former", FORMER},
    {"Mech", MECH},         {"None", NONE}, {"Tank", TANK},             {"Watercraft", WATERCRAFT},
    {"BiologicalUnit", BIOLOGICAL_UNIT}};

namespace {

// An absent attribute leaves the value as it was, so the caller's present value serves as the
// default.
void readVector(const boost::property_tree::ptree& element, const std::string& path, orvek::core::Vector& value) {
    const boost::optional<std::string> text = element.get_optional<std::string>(path);
    if (text) {
        value = *text;
    }
}

// A required number: absent fails with the property tree's "No such node",
// a text that is not a number with "<owner>: Invalid <attribute>: ".
template <typename T>
T readRequired(const boost::property_tree::ptree& root, const std::string& owner, const std::string& attribute) {
    const std::string text = root.get<std::string>("<xmlattr>." + attribute);
    std::optional<T> value;
    // Only double has a branch of its own; any other T goes through toUnsignedInt. A further
    // number type needs its own branch here, or it is parsed as an unsigned number first.
    if constexpr (std::is_same_v<T, double>) {
        value = DataReader::toDouble(text);
    } else {
        value = DataReader::toUnsignedInt(text);
    }
    if (!value) {
        ORVEK_THROW(owner + ": Invalid " + attribute + ": \"" + text + "\".");
    }
    return *value;
}

} // namespace

UnitType::Model::Model()
    : constantIdle(false),
      depthMaterial("AnimatedModelDepth"),
      normalWeight(0.25f),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      scale(1.0f, 1.0f, 1.0f, 1.0f),
      showGround(true),
      type(NONE),
      weaponBone("Weapon"),
      workshopPosition(0.0f, 0.0f, 0.0f, 1.0f) {}

void UnitType::Model::loadFromPropertyTree(const boost::property_tree::ptree& element) {
    // The type is checked before anything is assigned, so an element with a missing or unknown
    // type leaves the model untouched.
    const std::string typeName = element.get<std::string>("<xmlattr>.type");
    const auto found = TYPE_MAP.find(typeName);
    if (found == TYPE_MAP.end()) {
        ORVEK_THROW("Invalid model type \"" + typeName + "\".");
    }
    type = found->second;
    // The present value is passed as the default here and below. On a second load, an attribute no
    // longer in the element therefore keeps what was read before, unlike in UnitGroup, which
    // returns to its defaults.
    bloodBone = element.get<std::string>("<xmlattr>.bloodBone", bloodBone);
    constantIdle = DataReader::getBool(element, "<xmlattr>.constantIdle", constantIdle);
    material = element.get<std::string>("<xmlattr>.material", material);
    depthMaterial = element.get<std::string>("<xmlattr>.depthMaterial", depthMaterial);
    mesh = element.get<std::string>("<xmlattr>.mesh", mesh);
    normalWeight = static_cast<float>(DataReader::getDouble(element, "<xmlattr>.normalWeight", normalWeight));
    readVector(element, "<xmlattr>.position", position);
    readVector(element, "<xmlattr>.scale", scale);
    showGround = DataReader::getBool(element, "<xmlattr>.showGround", showGround);
    weaponBone = element.get<std::string>("<xmlattr>.weaponBone", weaponBone);
    readVector(element, "<xmlattr>.workshopPosition", workshopPosition);
}

UnitType::UnitGroup::UnitGroup() : memberDeltaX(0.2f), memberDeltaY(0.14f), rowArc(0.1f), rowSize(1), size(1) {}

void UnitType::UnitGroup::loadFromPropertyTree(const boost::property_tree::ptree& element) {
    // A fresh object supplies the defaults, so values of an earlier load do not linger: a rowSize
    // of 3 goes back to 1 once the attribute is gone.
    const UnitGroup defaults;
    memberDeltaX = static_cast<float>(DataReader::getDouble(element, "<xmlattr>.memberDeltaX", defaults.memberDeltaX));
    memberDeltaY = static_cast<float>(DataReader::getDouble(element, "<xmlattr>.memberDeltaY", defaults.memberDeltaY));
    rowArc = static_cast<float>(DataReader::getDouble(element, "<xmlattr>.rowArc", defaults.rowArc));
    rowSize = DataReader::getUnsignedInt(element, "<xmlattr>.rowSize", defaults.rowSize);
    size = DataReader::getUnsignedInt(element, "<xmlattr>.size", defaults.size);
}

// Appends to the list without clearing it, so several "features" elements add up and load has to
// call unload first. A "feature" without a name throws from the property tree, and load reports
// it.
void UnitType::Restrictions::loadFromPropertyTree(const boost::property_tree::ptree& element) {
    for (const auto& list : element) {
        if (list.first != "features") {
            continue;
        }
        for (const auto& feature : list.second) {
            if (feature.first == "feature") {
                features.push_back(feature.second.get<std::string>("<xmlattr>.name"));
            }
        }
    }
}

void UnitType::Restrictions::unload() {
    features.clear();
}

// The initial values hold only until load has run, except for health, which load does not assign
// and which therefore stays 1.
UnitType::UnitType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path),
      category(0),
      experienceGain(1.0),
      experienceWorth(1.0),
      field(0),
      health(1),
      leashRange(2),
      movement(0),
      power(0.0),
      showYieldOverlay(false),
      sight(0),
      sortRank(NO_RANK),
      upkeep(0.0) {
    // Called during construction, this runs UnitType's own load even if a derived class overrides
    // it. If it throws, no object comes into being.
    load();
}

UnitType::~UnitType() = default;

void UnitType::load() {
    // Without this, a repeated load would add the file's features to those of the previous one.
    restrictions.unload();
    // Members are assigned while the file is being read, so a failure halfway through a repeated
    // load leaves the earlier ones with new values and the rest with old ones.
    try {
        const boost::property_tree::ptree root = readRootElement("unit");
        categoryName = root.get<std::string>("<xmlattr>.category");
        const auto foundCategory = CATEGORYMAP.find(categoryName);
        if (foundCategory == CATEGORYMAP.end()) {
            ORVEK_THROW(getName() + ": Invalid category: \"" + categoryName + "\".");
        }
        category = foundCategory->second;
        experienceGain = DataReader::getDouble(root, "<xmlattr>.experienceGain", 1.0);
        experienceWorth = DataReader::getDouble(root, "<xmlattr>.experienceWorth", 1.0);
        const std::string fieldName = root.get<std::string>("<xmlattr>.field");
        const auto foundField = FIELDMAP.find(fieldName);
        if (foundField == FIELDMAP.end()) {
            ORVEK_THROW(getName() + ": Invalid field: \"" + fieldName + "\".");
        }
        field = foundField->second;
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        leashRange = DataReader::getUnsignedInt(root, "<xmlattr>.leashRange", 2);
        // Movement, power, sight and upkeep have no default: a missing or malformed one fails the
        // load, whereas the optional attributes around them fall back to a fixed value.
        movement = readRequired<unsigned int>(root, getName(), "movement");
        power = readRequired<double>(root, getName(), "power");
        showYieldOverlay = DataReader::getBool(root, "<xmlattr>.showYieldOverlay", false);
        sight = readRequired<unsigned int>(root, getName(), "sight");
        // Creatures are not in SORTMAP and get NO_RANK here.
        const auto rank = SORTMAP.find(category);
        sortRank = rank != SORTMAP.end() ? rank->second : NO_RANK;
        technologyReward = root.get<std::string>("<xmlattr>.technologyReward", "");
        upkeep = readRequired<double>(root, getName(), "upkeep");
        for (const auto& child : root) {
            if (child.first == "group") {
                group.loadFromPropertyTree(child.second);
            } else if (child.first == "model") {
                model.loadFromPropertyTree(child.second);
            } else if (child.first == "orders") {
                orders.load(child.second);
            } else if (child.first == "restrictions") {
                restrictions.loadFromPropertyTree(child.second);
            } else if (child.first == "states") {
                // The property tree keeps an element's attributes in a child named "<xmlattr>", so
                // this test refuses a "states" element that carries attributes before its children
                // are read as states.
                if (child.second.count("<xmlattr>") != 0) {
                    ORVEK_THROW("Invalid tag: \"<xmlattr>\".");
                }
                states.load(child.second);
            } else {
                // Whatever is not handled above goes to the base class, including the root's own
                // "<xmlattr>" node, which is also a child in this loop.
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

double UnitType::getCost(const WorldParameters* parameters, const Player* /*player*/) const {
    // The null in place of the player is what keeps the player's cost modifiers out of the result.
    return TieredEntity::getCost(parameters, nullptr);
}

const std::string& UnitType::getDirectory() const {
    return DIRECTORY;
}

std::string UnitType::getStats(const WorldParameters* parameters, const Player* player) const {
    std::string text = "<icon texture='Attributes/Power'/> " + orvek::core::Formatter::formatDecimal(power, 1, false) +
                       "  <icon texture='Attributes/Movement'/> " + orvek::core::toString(movement) +
                       "  <icon texture='Attributes/Sight'/> " + orvek::core::toString(sight) +
                       "  <icon texture='Attributes/Upkeep'/> " + orvek::core::toString(upkeep);
    // Creatures are shown without a production cost. For the others the cost is rounded to a whole
    // number with halves away from zero, so 22.5 is shown as 23.
    if (category != CREATURE) {
        text += "  <icon texture='Attributes/Production'/> " +
                orvek::core::toString(Rounding::halfAwayFromZero(getCost(parameters, player)));
    }
    return text + "<style name='Default'/>";
}

double UnitType::getPower(const Player* /*player*/) const {
    return power;
}

unsigned int UnitType::getMovement(const Player* /*player*/) const {
    return movement;
}

unsigned int UnitType::getSight(const Player* /*player*/) const {
    return sight;
}

double UnitType::getUpkeep(const Player* /*player*/) const {
    return upkeep;
}

double UnitType::getExperienceGain(const Player* /*player*/) const {
    return experienceGain;
}

double UnitType::getHealingRate(const Player* /*player*/) const {
    // The same rate applies to all unit types; it is not read from the file.
    return 0.1;
}

const Order* UnitType::getOrderByName(const std::string& name) const {
    return orders.find(name);
}

int UnitType::getOrderID(const std::string& name) const {
    return orders.indexOf(name);
}

std::vector<std::pair<double, const Order*>> UnitType::getLandscapingOrders(const Player& player,
                                                                            const Territory& territory) const {
    std::vector<std::pair<double, const Order*>> result;
    const std::set<std::string>& disabled = player.getDisabledFormerOrders();
    for (const Order* order : orders.get()) {
        const double priority = order->getActions().getLandscapingPriority(player, territory);
        // A priority of 0 or more means the order is not wanted here. Priorities of -1, -3, 0 and
        // -1 give -3 first, then the two -1 orders as the file lists them, and the 0 is dropped.
        if (priority < 0.0 && disabled.count(order->getName()) == 0) {
            result.emplace_back(priority, order);
        }
    }
    // Only the priorities are compared. The default comparison of pairs would settle ties by
    // pointer value and lose the file order that the stable sort keeps.
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

// One matching feature is enough: a type restricted to two features may enter a territory that has
// only the second. An empty list means no restriction, not a ban.
bool UnitType::canEnterTerritory(const Territory& territory) const {
    if (restrictions.features.empty()) {
        return true;
    }
    for (const std::string& feature : restrictions.features) {
        if (territory.hasFeature(feature)) {
            return true;
        }
    }
    return false;
}

bool UnitType::isCivilian() const {
    return getAttributes().count("Civilian") != 0;
}

// A trooper with rank 2 comes before a tank with rank 4, whatever their names. Creatures share
// NO_RANK and so are ordered among themselves by name. Equality goes by object identity instead,
// so two objects with the same rank and name are neither equal nor less than one another.
bool UnitType::operator<(const UnitType& other) const {
    if (sortRank != other.sortRank) {
        return sortRank < other.sortRank;
    }
    return getName() < other.getName();
}

} // namespace tarsune::world
