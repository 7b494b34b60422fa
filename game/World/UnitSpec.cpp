/*
 * Combines a unit type, weapon, device and armour into one spec and works out its cost, power,
 * other stats and display text. The constructors and the part setters run refresh(), which gathers
 * the modifiers and requirements of the four parts into the spec. Movement, sight, upkeep,
 * experience gain and healing use that gathered set, while cost and power ask the parts one by
 * one, so that multipliers come before additions and a part can be left out. A player's modifiers
 * are never gathered; they are applied on top in each query, and the player may be null except for
 * a refit.
 */
#include "game/World/UnitSpec.h"

#include <cmath>
#include <ostream>

#include "engine/Core/Formatter.h"
#include "game/World/WorldParameters.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/Rounding.h"
#include "game/World/City.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Player.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

// The lookups use the parameter, which hides the member of the same name. The member is declared
// last in the class, so it isn't set yet while the parts are being looked up.
UnitSpec::UnitSpec(World& world)
    : armorType(&world.getArmorTypeManager().get("None")),
      deviceType(&world.getDeviceTypeManager().get("None")),
      unitType(&world.getUnitTypeManager().get("Trooper0")),
      weaponType(&world.getWeaponTypeManager().get("None")),
      world(&world) {
    refresh();
}

// Keeps the addresses of the four parts, not copies, so they must outlive the spec.
UnitSpec::UnitSpec(World& world, const UnitType& unitType, const WeaponType& weaponType,
                   const DeviceType& deviceType, const ArmorType& armorType)
    : armorType(&armorType),
      deviceType(&deviceType),
      unitType(&unitType),
      weaponType(&weaponType),
      world(&world) {
    refresh();
}

// Copies the gathered modifiers and requirements instead of calling refresh(), which would only
// gather them again from the same four parts. Unlike assignment, this also takes over the other
// spec's world.
UnitSpec::UnitSpec(const UnitSpec& other)
    : armorType(other.armorType),
      deviceType(other.deviceType),
      unitType(other.unitType),
      weaponType(other.weaponType),
      modifiers(other.modifiers),
      requirements(other.requirements),
      world(other.world) {}

// The spec keeps its own world, so a later reset takes "None" from that world's managers.
UnitSpec& UnitSpec::operator=(const UnitSpec& other) {
    if (this != &other) {
        armorType = other.armorType;
        deviceType = other.deviceType;
        unitType = other.unitType;
        weaponType = other.weaponType;
        modifiers = other.modifiers;
        requirements = other.requirements;
    }
    return *this;
}

UnitSpec::~UnitSpec() = default;

const orvek::core::Color& UnitSpec::getColor() const {
    return unitType->getColor();
}

std::string UnitSpec::getColorTag() const {
    return unitType->getColorTag();
}

double UnitSpec::getCost(const WorldParameters* parameters, const Player* player) const {
    // The null arguments leave pace and player out of the starting cost, because both are applied
    // below. Passing them here could count them twice.
    double value = unitType->getCost(nullptr, nullptr);
    double factor = 1.0;
    unitType->getModifiers().modifyUnitCostMultiplier(factor, *this);
    armorType->getModifiers().modifyUnitCostMultiplier(factor, *this);
    weaponType->getModifiers().modifyUnitCostMultiplier(factor, *this);
    deviceType->getModifiers().modifyUnitCostMultiplier(factor, *this);
    if (player != nullptr) {
        player->getModifiers().modifyUnitCostMultiplier(factor, *this);
    }
    // The multipliers are collected in one factor before any addition. A cost of 100 with a factor
    // of 1.2 and an addition of 10 gives 130; adding first would give 132. A pace of 0.5 then
    // halves the whole sum to 65.
    value *= factor;
    unitType->getModifiers().modifyUnitCost(value, *this);
    armorType->getModifiers().modifyUnitCost(value, *this);
    weaponType->getModifiers().modifyUnitCost(value, *this);
    deviceType->getModifiers().modifyUnitCost(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyUnitCost(value, *this);
    }
    if (parameters != nullptr) {
        value *= parameters->getPaceModifier();
    }
    return value;
}

std::string UnitSpec::getDisplayName() const {
    return unitType->getDisplayName();
}

std::string UnitSpec::getHint(const WorldParameters* parameters, const Player* player) const {
    return "<style name='Large'/>" + getDisplayName() + getHintBody(parameters, player);
}

std::string UnitSpec::getHintBody(const WorldParameters* parameters, const Player* player) const {
    // Switches back from the large style that getHint() sets for the title. A caller that puts its
    // own title in front relies on this too.
    std::string text = "<style name='Default'/>";
    const std::string properties = getProperties();
    if (!properties.empty()) {
        text += "<br/><style name='Small'/>" + properties + "<style name='Default'/>";
    }
    const std::string stats = getStats(parameters, player);
    if (!stats.empty()) {
        text += "<br/><br/>" + stats;
    }
    return text;
}

std::string UnitSpec::getIcon() const {
    return unitType->getIcon();
}

std::string UnitSpec::getName() const {
    return getName(unitType->getName(), weaponType->getName(), deviceType->getName(), armorType->getName());
}

// Refers to the spec's own member, so a caller who keeps the reference sees its content change
// when a part is replaced.
const Requirements& UnitSpec::getRequirements() const {
    return requirements;
}

// The player makes no difference here. getName() is virtual, so a subclass that overrides it
// changes this result as well.
std::string UnitSpec::getTranslatedName(const Player* /*player*/) const {
    return getName();
}

bool UnitSpec::isProducable() const {
    return unitType->isProducable() && weaponType->isProducable() && deviceType->isProducable() &&
           armorType->isProducable();
}

std::string UnitSpec::getName(const std::string& unitType, const std::string& weaponType,
                              const std::string& deviceType, const std::string& armorType) {
    // With unit type "Trooper0" and "None" for the rest, this gives "-Trooper0+None+None+None".
    // The armour comes last here, although several methods handle it second.
    return "-" + unitType + "+" + weaponType + "+" + deviceType + "+" + armorType;
}

// Needed whenever a part pointer changes, since the gathered sets don't follow the parts by
// themselves. If a part's own modifiers or requirements change while the pointer stays the same,
// the setters won't notice and this must be called directly.
void UnitSpec::refresh() {
    refreshModifiers();
    refreshRequirements();
}

void UnitSpec::refreshModifiers() {
    // Without clearing first, a second refresh would add the parts' modifiers on top of those
    // already gathered. The requirements below are cleared for the same reason.
    modifiers.clear();
    if (unitType != nullptr) {
        modifiers.addModifiers(unitType->getModifiers());
    }
    if (weaponType != nullptr) {
        modifiers.addModifiers(weaponType->getModifiers());
    }
    if (deviceType != nullptr) {
        modifiers.addModifiers(deviceType->getModifiers());
    }
    if (armorType != nullptr) {
        modifiers.addModifiers(armorType->getModifiers());
    }
}

void UnitSpec::refreshRequirements() {
    requirements.clear();
    if (unitType != nullptr) {
        requirements.addRequirements(unitType->getRequirements());
    }
    if (weaponType != nullptr) {
        requirements.addRequirements(weaponType->getRequirements());
    }
    if (deviceType != nullptr) {
        requirements.addRequirements(deviceType->getRequirements());
    }
    if (armorType != nullptr) {
        requirements.addRequirements(armorType->getRequirements());
    }
}

void UnitSpec::setArmorType(const ArmorType& type) {
    // Compares addresses, so setting the current part again costs nothing, while another object
    // with the same content still causes a refresh. The other three setters work the same way.
    if (armorType != &type) {
        armorType = &type;
        refresh();
    }
}

void UnitSpec::setDeviceType(const DeviceType& type) {
    if (deviceType != &type) {
        deviceType = &type;
        refresh();
    }
}

void UnitSpec::setUnitType(const UnitType& type) {
    if (unitType != &type) {
        unitType = &type;
        refresh();
    }
}

void UnitSpec::setWeaponType(const WeaponType& type) {
    if (weaponType != &type) {
        weaponType = &type;
        refresh();
    }
}

void UnitSpec::resetArmorType() {
    setArmorType(world->getArmorTypeManager().get("None"));
}

void UnitSpec::resetDeviceType() {
    setDeviceType(world->getDeviceTypeManager().get("None"));
}

void UnitSpec::resetWeaponType() {
    setWeaponType(world->getWeaponTypeManager().get("None"));
}

// A cleared flag drops both the multiplier and the addition of that part. The effects still
// receive the whole spec, so one that looks at the armour or weapon sees it even when its flag is
// off. The device has no flag and always counts.
double UnitSpec::getBasePower(const Player* player, bool withArmor, bool withWeapon) const {
    double value = unitType->getPower(player);
    double factor = 1.0;
    unitType->getModifiers().modifyBasePowerMultiplier(factor, *this);
    if (withArmor) {
        armorType->getModifiers().modifyBasePowerMultiplier(factor, *this);
    }
    if (withWeapon) {
        weaponType->getModifiers().modifyBasePowerMultiplier(factor, *this);
    }
    deviceType->getModifiers().modifyBasePowerMultiplier(factor, *this);
    if (player != nullptr) {
        player->getModifiers().modifyBasePowerMultiplier(factor, *this);
    }
    // One product for all multipliers, then the additions, as in getCost(): a power of 10 with a
    // factor of 1.5 and an addition of 2 gives 17, not 18.
    value *= factor;
    unitType->getModifiers().modifyBasePower(value, *this);
    if (withArmor) {
        armorType->getModifiers().modifyBasePower(value, *this);
    }
    if (withWeapon) {
        weaponType->getModifiers().modifyBasePower(value, *this);
    }
    deviceType->getModifiers().modifyBasePower(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyBasePower(value, *this);
    }
    return value;
}

double UnitSpec::getPower(const Player* player) const {
    // A second stage on top of the finished base power, with armour and weapon included. This
    // factor therefore also scales the additions made in the base stage: a base of 17 with a
    // factor of 2 gives 34 before this stage's own additions.
    double value = getBasePower(player, true, true);
    double factor = 1.0;
    unitType->getModifiers().modifyPowerMultiplier(factor, *this);
    armorType->getModifiers().modifyPowerMultiplier(factor, *this);
    weaponType->getModifiers().modifyPowerMultiplier(factor, *this);
    deviceType->getModifiers().modifyPowerMultiplier(factor, *this);
    if (player != nullptr) {
        player->getModifiers().modifyPowerMultiplier(factor, *this);
    }
    value *= factor;
    unitType->getModifiers().modifyPower(value, *this);
    armorType->getModifiers().modifyPower(value, *this);
    weaponType->getModifiers().modifyPower(value, *this);
    deviceType->getModifiers().modifyPower(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyPower(value, *this);
    }
    return value;
}

// Adds up, for each part that differs, the new part's cost less the resale share of the old one.
// Equal parts add nothing, so refitting to the same parts gives 0 before the player's modifiers.
// The sum can be negative: with a share of 0.5, replacing a part worth 100 by one worth 40 gives
// 40 - 50 = -10, and nothing here clamps it.
double UnitSpec::getRefitCost(const UnitSpec& newSpec, const Player& player) const {
    const WorldParameters* parameters = &world->getParameters();
    double result = 0.0;
    if (newSpec.unitType != unitType) {
        result = newSpec.unitType->getCost(parameters, &player) -
                 City::SELL_MULTIPLIER * unitType->getCost(parameters, &player);
    }
    if (newSpec.armorType != armorType) {
        // The new part is priced within the new spec and the old part within this one, because
        // these costs take the spec as an argument. The unit type takes the world's parameters
        // instead.
        result += newSpec.armorType->getCost(newSpec, &player) -
                  City::SELL_MULTIPLIER * armorType->getCost(*this, &player);
    }
    if (newSpec.weaponType != weaponType) {
        result += newSpec.weaponType->getCost(newSpec, &player) -
                  City::SELL_MULTIPLIER * weaponType->getCost(*this, &player);
    }
    if (newSpec.deviceType != deviceType) {
        result += newSpec.deviceType->getCost(newSpec, &player) -
                  City::SELL_MULTIPLIER * deviceType->getCost(*this, &player);
    }
    // Turns production into credits before the player's modifiers, so those work on credits. The
    // purchase effects come first, and the refit effects act on their result.
    result *= City::CREDITS_PER_PRODUCTION;
    player.getModifiers().modifyPurchaseCost(result);
    player.getModifiers().modifyRefitCost(result);
    return result;
}

// The gathered set already holds the unit type's own modifiers, so they must not be applied
// separately here. The result is not rounded, unlike the sight.
double UnitSpec::getMovement(const Player* player) const {
    double value = static_cast<double>(unitType->getMovement(player));
    modifiers.modifyMovement(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyMovement(value, *this);
    }
    return value;
}

double UnitSpec::getSight(const Player* player) const {
    double value = static_cast<double>(unitType->getSight(player));
    modifiers.modifySight(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifySight(value, *this);
    }
    // Rounds once, after the player's effects, so fractions from several effects can add up: 2
    // with two additions of 0.25 gives 2.5 and so 3, while rounding after each one would leave 2.
    return std::round(value);
}

double UnitSpec::getUpkeep(const Player* player) const {
    double value = unitType->getUpkeep(player);
    modifiers.modifyUnitUpkeep(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyUnitUpkeep(value, *this);
    }
    return value;
}

double UnitSpec::getExperienceGain(const Player* player) const {
    double value = unitType->getExperienceGain(player);
    modifiers.modifyUnitExperienceGain(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyUnitExperienceGain(value, *this);
    }
    return value;
}

double UnitSpec::getHealingRate(const Player* player) const {
    double value = unitType->getHealingRate(player);
    modifiers.modifyHealingRate(value, *this);
    if (player != nullptr) {
        player->getModifiers().modifyHealingRate(value, *this);
    }
    return value;
}

double UnitSpec::getScore(const std::map<std::string, double>& weights) const {
    double sum = 0.0;
    // The casts give the list one element type; four different pointer types could not form it.
    for (const TieredEntity* part : {static_cast<const TieredEntity*>(unitType),
                                     static_cast<const TieredEntity*>(armorType),
                                     static_cast<const TieredEntity*>(weaponType),
                                     static_cast<const TieredEntity*>(deviceType)}) {
        // Starts from zero for each part, so an effect that scales the score works on its own part
        // and not on the sum so far.
        double value = 0.0;
        part->getModifiers().modifyScore(value, weights);
        sum += value;
    }
    // Divides by four even when some parts are "None", so scores of 2, 4, 0 and 6 give 3.
    return sum * 0.25;
}

// Multiplying by 0.25 keeps the fraction: tiers of 3, 1, 2 and 0 give 1.5.
double UnitSpec::getTotalTierDouble() const {
    return (unitType->getTotalTier() + armorType->getTotalTier() + weaponType->getTotalTier() +
            deviceType->getTotalTier()) *
           0.25;
}

bool UnitSpec::hasAttribute(const std::string& attribute) const {
    return unitType->getAttributes().count(attribute) != 0 || weaponType->getAttributes().count(attribute) != 0 ||
           deviceType->getAttributes().count(attribute) != 0 || armorType->getAttributes().count(attribute) != 0;
}

std::string UnitSpec::getIconTag(unsigned int size) const {
    return unitType->getIconTag(size);
}

// Builds blocks for the unit type, weapon, armour and device. The line with icon and name is added
// for the last three even when they have no properties, so the text is never empty. The device
// closes the text and therefore has no break after it.
std::string UnitSpec::getProperties() const {
    std::string text = unitType->getProperties();
    if (!text.empty()) {
        text += "<br/>";
    }
    // The weapon's icon also depends on the unit type's category, unlike the armour's and the
    // device's.
    text += "<br/>" + weaponType->getIconTag(unitType->getCategoryName(), 16) + " " + weaponType->getDisplayName() +
            "<br/>";
    const std::string weaponProperties = weaponType->getProperties();
    if (!weaponProperties.empty()) {
        text += weaponProperties + "<br/>";
    }
    text += "<br/>" + armorType->getIconTag(16) + " " + armorType->getDisplayName() + "<br/>";
    const std::string armorProperties = armorType->getProperties();
    if (!armorProperties.empty()) {
        text += armorProperties + "<br/>";
    }
    text += "<br/>" + deviceType->getIconTag(16) + " " + deviceType->getDisplayName();
    const std::string deviceProperties = deviceType->getProperties();
    if (!deviceProperties.empty()) {
        text += "<br/>" + deviceProperties;
    }
    return text;
}

std::string UnitSpec::getStats(const WorldParameters* parameters, const Player* player) const {
    const orvek::core::LanguageManager& language = world->getLanguageManager();
    // Holds the language manager by reference, which is fine because the lambda is used only
    // within this call.
    const auto entry = [&language](const std::string& key, const std::string& icon, const std::string& value) {
        return "<hint>" + language.get(key) + "</hint><icon texture='Attributes/" + icon + "'/> " + value;
    };
    return entry("GUI/PowerHint", "Power", orvek::core::Formatter::formatDecimal(getPower(player), 1, false)) +
           "  " + entry("GUI/MovementHint", "Movement", orvek::core::toString(getMovement(player))) + "  " +
           entry("GUI/SightHint", "Sight", orvek::core::toString(getSight(player))) + "  " +
           entry("GUI/UpkeepHint", "Upkeep", orvek::core::toString(getUpkeep(player))) + "  " +
           entry("GUI/ProductionCostHint", "Production",
                 orvek::core::toString(Rounding::halfAwayFromZero(getCost(parameters, player))));
}

// Compares addresses, so separate part objects with the same content count as different. The
// modifiers, requirements and world are not looked at.
bool UnitSpec::operator==(const UnitSpec& other) const {
    return unitType == other.unitType && weaponType == other.weaponType && deviceType == other.deviceType &&
           armorType == other.armorType;
}

// The first pair of parts that are different objects decides the order, and later parts are not
// looked at even if neither of the two is less than the other.
bool UnitSpec::operator<(const UnitSpec& other) const {
    if (unitType != other.unitType) {
        return *unitType < *other.unitType;
    }
    if (weaponType != other.weaponType) {
        return *weaponType < *other.weaponType;
    }
    if (deviceType != other.deviceType) {
        return *deviceType < *other.deviceType;
    }
    if (armorType != other.armorType) {
        return *armorType < *other.armorType;
    }
    // Reached only when all four parts are the same objects. Both names are virtual, so a subclass
    // with names of its own can still be ordered here, although == calls the two specs equal. For
    // plain specs the names match as well and neither is less.
    const std::string displayName = getDisplayName();
    const std::string otherDisplayName = other.getDisplayName();
    if (displayName != otherDisplayName) {
        return displayName < otherDisplayName;
    }
    return getName() < other.getName();
}

// No separator is written; in the default form the "-" that starts the name marks where the
// display name ends.
std::ostream& operator<<(std::ostream& stream, const UnitSpec& spec) {
    return stream << spec.getDisplayName() << spec.getName();
}

} // namespace tarsune::world
