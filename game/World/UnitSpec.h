#pragma once

#include <string>

#include "game/World/Modifiers.h"
#include "game/World/Requirements.h"

namespace tarsune::world {

class ArmorType;
class DeviceType;
class UnitType;
class WeaponType;
class World;

// A unit type combined with a weapon, an armour and a device, with the
// modifiers and requirements gathered from the four parts.
class UnitSpec {
public:
    // Armour "None", device "None", unit type "Trooper0" and weapon "None"
    // from the world's managers; a missing name throws the lookup error.
    explicit UnitSpec(World& world);
    UnitSpec(World& world, const UnitType& unitType, const WeaponType& weaponType, const DeviceType& deviceType,
             const ArmorType& armorType);
    UnitSpec(const UnitSpec& other);
    virtual ~UnitSpec();
    UnitSpec& operator=(const UnitSpec&) = delete;

    // "-" unit type "+" weapon "+" device "+" armour.
    static std::string getName(const std::string& unitType, const std::string& weaponType,
                               const std::string& deviceType, const std::string& armorType);
    virtual std::string getName() const;

    const ArmorType* getArmorType() const { return armorType; }
    const DeviceType* getDeviceType() const { return deviceType; }
    const UnitType* getUnitType() const { return unitType; }
    const WeaponType* getWeaponType() const { return weaponType; }
    const Modifiers& getModifiers() const { return modifiers; }
    const Requirements& getRequirements() const { return requirements; }
    World* getWorld() const { return world; }

    // Rebuilds the gathered modifiers, then the gathered requirements.
    void refresh();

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

private:
    void refreshModifiers();
    void refreshRequirements();

    const ArmorType* armorType;
    const DeviceType* deviceType;
    Modifiers modifiers;
    Requirements requirements;
    const UnitType* unitType;
    const WeaponType* weaponType;
    World* world;
};

} // namespace tarsune::world
