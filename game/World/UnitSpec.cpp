#include "game/World/UnitSpec.h"

#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

UnitSpec::UnitSpec(World& world)
    : armorType(&world.getArmorTypeManager().get("None")),
      deviceType(&world.getDeviceTypeManager().get("None")),
      unitType(&world.getUnitTypeManager().get("Trooper0")),
      weaponType(&world.getWeaponTypeManager().get("None")),
      world(&world) {
    refresh();
}

UnitSpec::UnitSpec(World& world, const UnitType& unitType, const WeaponType& weaponType,
                   const DeviceType& deviceType, const ArmorType& armorType)
    : armorType(&armorType),
      deviceType(&deviceType),
      unitType(&unitType),
      weaponType(&weaponType),
      world(&world) {
    refresh();
}

UnitSpec::UnitSpec(const UnitSpec& other)
    : armorType(other.armorType),
      deviceType(other.deviceType),
      modifiers(other.modifiers),
      requirements(other.requirements),
      unitType(other.unitType),
      weaponType(other.weaponType),
      world(other.world) {}

UnitSpec::~UnitSpec() = default;

std::string UnitSpec::getName(const std::string& unitType, const std::string& weaponType,
                              const std::string& deviceType, const std::string& armorType) {
    return "-" + unitType + "+" + weaponType + "+" + deviceType + "+" + armorType;
}

std::string UnitSpec::getName() const {
    return getName(unitType->getName(), weaponType->getName(), deviceType->getName(), armorType->getName());
}

void UnitSpec::refresh() {
    refreshModifiers();
    refreshRequirements();
}

void UnitSpec::setArmorType(const ArmorType& type) {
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

void UnitSpec::refreshModifiers() {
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
    if (armorType != nullptr) {
        requirements.addRequirements(armorType->getRequirements());
    }
    if (deviceType != nullptr) {
        requirements.addRequirements(deviceType->getRequirements());
    }
}

} // namespace tarsune::world
