/*
 * Loads a weapon from its XML file during construction, then answers for its range, icons, power
 * and cost. Static tables translate category and explosion names, and a name they lack fails the
 * loading. Branches supply the icons, while the percentages come from running the weapon's
 * modifiers on a bare 1.0. The figures for a given unit spec are left to UnitSpecPart, which is
 * told how to put the weapon on and take it off.
 */
#include "game/World/WeaponType.h"

#include <limits>
#include <memory>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "game/World/DataReader.h"
#include "game/World/Formatter.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"
#include "game/World/UnitSpecPart.h"

namespace tarsune::world {

const std::string WeaponType::DIRECTORY = "Weapons/";
const std::string WeaponType::DEFAULT_IMAGE = "Reports/ResearchComplete/Weapon";

const std::unordered_map<std::string, WeaponType::CATEGORY> WeaponType::CATEGORY_MAP = {
    {"Artillery", ARTILLERY}, {"Automatic", AUTOMATIC}, {"Cannon", CANNON}, {"Flak", FLAK},
    {"Flame", FLAME},         {"Laser", LASER},         {"Missile", MISSILE}, {"None", NONE},
    {"Sniper", SNIPER},       {"Acid", ACID}};

const std::unordered_map<std::string, WeaponType::EXPLOSION> WeaponType::EXPLOSION_MAP = {
    {"Default", DEFAULT}, {"Acid", ACID_EXPLOSION}};

// Display ranks, separate from the enum values: ARTILLERY is 0 but ranks 5, AUTOMATIC comes first
// and NONE last. Each category needs an entry, as load looks it up with at, which throws for a
// missing key.
const std::unordered_map<unsigned int, unsigned int> WeaponType::SORT_MAP = {
    {ARTILLERY, 5}, {AUTOMATIC, 0}, {CANNON, 4}, {FLAK, 6}, {FLAME, 1},
    {LASER, 7},     {MISSILE, 2},   {NONE, 9},   {SNIPER, 3}, {ACID, 8}};

WeaponType::WeaponType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path),
      category(NONE),
      explosion(DEFAULT),
      rangeMax(1),
      rangeMin(1),
      sortRank(std::numeric_limits<unsigned int>::max()) {
    // The fields need their initial values before this call. Inside a constructor it runs this
    // class's load, even when a derived object is being built.
    load();
}

WeaponType::~WeaponType() = default;

void WeaponType::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("weapon");
        categoryName = root.get<std::string>("<xmlattr>.category");
        const auto foundCategory = CATEGORY_MAP.find(categoryName);
        if (foundCategory == CATEGORY_MAP.end()) {
            ORVEK_THROW(getName() + ": Invalid category: \"" + categoryName + "\".");
        }
        category = foundCategory->second;
        // An absent attribute means "Default", but one that is present with an unknown name
        // throws.
        const std::string explosionName = root.get<std::string>("<xmlattr>.explosion", "Default");
        const auto foundExplosion = EXPLOSION_MAP.find(explosionName);
        if (foundExplosion == EXPLOSION_MAP.end()) {
            ORVEK_THROW(getName() + ": Invalid explosion: \"" + explosionName + "\".");
        }
        explosion = foundExplosion->second;
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        rangeMax = DataReader::getUnsignedInt(root, "<xmlattr>.rangeMax", 1);
        rangeMin = DataReader::getUnsignedInt(root, "<xmlattr>.rangeMin", 1);
        sortRank = SORT_MAP.at(category);
        for (const auto& child : root) {
            if (child.first == "branches") {
                // Drops the branches of an earlier load; a second "branches" element likewise
                // replaces the first one's.
                branches.clear(true);
                for (const auto& element : child.second) {
                    if (element.first == "<xmlattr>") {
                        continue;
                    }
                    auto branch = std::make_unique<WeaponBranch>(element);
                    // The unique_ptr keeps the branch until set has returned, so a throwing set
                    // does not leak it; release then leaves it to the table.
                    branches.set(branch->getName(), branch.get());
                    branch.release();
                }
            } else {
                // Everything else goes to the common part, including the root's "<xmlattr>" child.
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

std::string WeaponType::getDescription() const {
    return TieredEntity::getDescription();
}

const std::string& WeaponType::getDirectory() const {
    return DIRECTORY;
}

std::string WeaponType::getIcon() const {
    // The list comes sorted by name, so the choice does not depend on the order in the file.
    const std::vector<const WeaponBranch*> all = branches.getAll();
    if (all.empty()) {
        return TieredEntity::getIcon();
    }
    return all.front()->getIcon();
}

std::string WeaponType::getStats(const WorldParameters* /*parameters*/, const Player* player) const {
    return "<icon texture='Attributes/Power'/> " + Formatter::formatAttribute(getPowerPercent(player)) +
           "%  <icon texture='Attributes/Production'/> " + Formatter::formatAttribute(getCostPercent(player)) +
           "%<style name='Default'/>";
}

bool WeaponType::canAttackAtRange(unsigned int distance) const {
    // Both ends count: a range of 2 to 4 accepts 2, 3 and 4, and refuses 1 and 5. A minimum above
    // the maximum accepts nothing.
    return rangeMin <= distance && distance <= rangeMax;
}

const std::string& WeaponType::getIcon(const std::string& unitCategory) const {
    return branches.get(unitCategory).getIcon();
}

std::string WeaponType::getIconTag(const std::string& unitCategory, unsigned int size) const {
    return TieredEntity::getIconTag(getIcon(unitCategory), getColor(), size);
}

double WeaponType::getPowerPercent(const Player* /*player*/) const {
    // Starting from 1.0 turns the outcome into a relative change: modifiers that leave 1.25 give
    // 25, those that leave 0.75 give -25. The multiplier step runs before the base step, and the
    // player does not enter into the result.
    double value = 1.0;
    getModifiers().modifyBasePowerMultiplier(value);
    getModifiers().modifyBasePower(value);
    return (value - 1.0) * 100.0;
}

double WeaponType::getCostPercent(const Player* /*player*/) const {
    double value = 1.0;
    getModifiers().modifyUnitCostMultiplier(value);
    getModifiers().modifyUnitCost(value);
    return (value - 1.0) * 100.0;
}

double WeaponType::getPower(const UnitSpec& spec, const Player* player) const {
    return UnitSpecPart::getPower(
        spec, player, [this](UnitSpec& with) { with.setWeaponType(*this); },
        [](UnitSpec& without) { without.resetWeaponType(); });
}

double WeaponType::getCost(const UnitSpec& spec, const Player* player) const {
    // With a cost of 100 with the weapon and 50 without, the result is 100 - 0.8 x 50 = 60, so it
    // is more than the plain difference of 50.
    return UnitSpecPart::getCost(
        spec, player, [this](UnitSpec& with) { with.setWeaponType(*this); },
        [](UnitSpec& without) { without.resetWeaponType(); }, 0.8);
}

bool WeaponType::operator<(const WeaponType& other) const {
    // Names decide only between equal ranks, which keeps this a strict ordering fit for sorting.
    if (sortRank != other.sortRank) {
        return sortRank < other.sortRank;
    }
    return getName() < other.getName();
}

} // namespace tarsune::world
