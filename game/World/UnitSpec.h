#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "engine/Core/Color.h"
#include "game/World/Modifiers.h"
#include "game/World/Requirements.h"

namespace tarsune::world {

class ArmorType;
class DeviceType;
class Player;
class UnitType;
class WeaponType;
class World;
class WorldParameters;

// A unit type combined with a weapon, a device and an armour, with the
// modifiers and requirements gathered from the four parts and every value
// that follows from them. The parts belong to the world's content managers.
class UnitSpec {
public:
    // Armour "None", device "None", unit type "Trooper0" and weapon "None"
    // from the world's managers; a missing name throws the lookup error.
    explicit UnitSpec(World& world);
    UnitSpec(World& world, const UnitType& unitType, const WeaponType& weaponType, const DeviceType& deviceType,
             const ArmorType& armorType);
    UnitSpec(const UnitSpec& other);
    // Copies the parts, the shared modifiers and the requirement groups; the
    // world stays the same.
    UnitSpec& operator=(const UnitSpec& other);
    virtual ~UnitSpec();

    virtual const orvek::core::Color& getColor() const;
    virtual std::string getColorTag() const;
    // The unit type's plain cost, times the unit-cost multipliers of the unit
    // type, armour, weapon, device and player, plus their additive unit-cost
    // effects, times the pace when parameters are given.
    virtual double getCost(const WorldParameters* parameters, const Player* player) const;
    virtual std::string getDisplayName() const;
    virtual std::string getHint(const WorldParameters* parameters, const Player* player) const;
    // The hint after its title (the display name in the large style): the
    // properties and the stats. A design's name is its player's text, which
    // the client puts before this as plain text.
    std::string getHintBody(const WorldParameters* parameters, const Player* player) const;
    virtual std::string getIcon() const;
    // "-" unit type "+" weapon "+" device "+" armour.
    virtual std::string getName() const;
    virtual const Requirements& getRequirements() const;
    virtual std::string getTranslatedName(const Player* player) const;
    virtual bool isProducable() const;

    static std::string getName(const std::string& unitType, const std::string& weaponType,
                               const std::string& deviceType, const std::string& armorType);

    const ArmorType* getArmorType() const { return armorType; }
    const DeviceType* getDeviceType() const { return deviceType; }
    const UnitType* getUnitType() const { return unitType; }
    const WeaponType* getWeaponType() const { return weaponType; }
    const Modifiers& getModifiers() const { return modifiers; }
    World* getWorld() const { return world; }

    // Rebuilds the gathered modifiers, then the gathered requirements.
    void refresh();
    void refreshModifiers();
    void refreshRequirements();

    // Each stores the part and recomputes the unit spec when it differs from the
    // current one.
    void setArmorType(const ArmorType& type);
    void setDeviceType(const DeviceType& type);
    void setUnitType(const UnitType& type);
    void setWeaponType(const WeaponType& type);
    // Each sets the part named "None" of the world's manager; a missing one
    // throws the lookup error and changes nothing.
    void resetArmorType();
    void resetDeviceType();
    void resetWeaponType();

    // The unit type's power through the base-power effects of the unit
    // type, the armour (with the flag), the weapon (with the flag), the
    // device and the player.
    double getBasePower(const Player* player, bool withArmor, bool withWeapon) const;
    double getPower(const Player* player) const;
    // The credits for refitting a unit of this spec into the new one.
    double getRefitCost(const UnitSpec& newSpec, const Player& player) const;
    double getMovement(const Player* player) const;
    // Rounded to the nearest whole number, halves away from zero.
    double getSight(const Player* player) const;
    double getUpkeep(const Player* player) const;
    double getExperienceGain(const Player* player) const;
    double getHealingRate(const Player* player) const;
    // The mean of the four parts' weighted scores.
    double getScore(const std::map<std::string, double>& weights) const;
    // The mean of the four parts' total tiers.
    double getTotalTierDouble() const;

    // The unit type's, else the weapon's, else the device's, else the
    // armour's attribute set holds the name.
    bool hasAttribute(const std::string& attribute) const;
    std::string getIconTag(unsigned int size) const;
    std::string getProperties() const;
    std::string getStats(const WorldParameters* parameters, const Player* player) const;

    // The same four part objects.
    bool operator==(const UnitSpec& other) const;
    bool operator!=(const UnitSpec& other) const { return !(*this == other); }
    // By unit type, weapon, device and armour, then by display name and name.
    bool operator<(const UnitSpec& other) const;

private:
    const ArmorType* armorType;
    const DeviceType* deviceType;
    const UnitType* unitType;
    const WeaponType* weaponType;
    Modifiers modifiers;
    Requirements requirements;
    World* world;
};

// The display name followed by the name.
std::ostream& operator<<(std::ostream& stream, const UnitSpec& spec);

} // namespace tarsune::world
