/*
 * Combines the world's unit, weapon, device and armour types into unit specs and stores them by
 * name in the data kept by the base class. The four type managers have to be filled before set()
 * runs, since it works on the lists they return at that moment. A lookup by part names rebuilds
 * the spec's name and goes through the base class, while getAll and getCount read the stored data
 * under its mutex.
 */
#include "game/World/UnitSpecManager.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::world {

UnitSpecManager::UnitSpecManager(World& world) : world(world) {}

UnitSpecManager::~UnitSpecManager() = default;

void UnitSpecManager::set() {
    const std::vector<UnitType*> unitTypes = world.getUnitTypeManager().getAll();
    const std::vector<WeaponType*> weaponTypes = world.getWeaponTypeManager().getAll();
    const std::vector<DeviceType*> deviceTypes = world.getDeviceTypeManager().getAll();
    const std::vector<ArmorType*> armorTypes = world.getArmorTypeManager().getAll();
    for (const UnitType* unitType : unitTypes) {
        for (const WeaponType* weaponType : weaponTypes) {
            // A weapon without a branch for the unit's category is dropped before the inner loops.
            // With 3 devices and 2 armours, an accepted pair yields 6 specs and a rejected one
            // none.
            if (weaponType->getBranches().contains(unitType->getCategoryName()) == nullptr) {
                continue;
            }
            for (const DeviceType* deviceType : deviceTypes) {
                for (const ArmorType* armorType : armorTypes) {
                    auto spec = std::make_unique<UnitSpec>(world, *unitType, *weaponType, *deviceType, *armorType);
                    const std::string name = spec->getName();
                    set(name, spec.get());
                    // Let go only after the storing call has returned: if that throws, the
                    // unique_ptr still deletes the spec.
                    spec.release();
                }
            }
        }
    }
}

UnitSpec* UnitSpecManager::get(const std::string& unitType, const std::string& weaponType,
                               const std::string& deviceType, const std::string& armorType) const {
    return &get(UnitSpec::getName(unitType, weaponType, deviceType, armorType));
}

std::vector<UnitSpec*> UnitSpecManager::getAll() const {
    // Each spec's name is built once: there are thousands of specs, and
    // building two names for every comparison was most of a world's load.
    std::vector<std::pair<std::string, UnitSpec*>> named;
    {
        // The lock covers only the copying; the sort below works on the local list and needs no
        // lock.
        std::lock_guard<std::mutex> lock(mutex);
        named.reserve(data.size());
        for (const auto& entry : data) {
            named.emplace_back(entry.second->getName(), entry.second);
        }
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UnitSpec*> all;
    all.reserve(named.size());
    for (const auto& entry : named) {
        all.push_back(entry.second);
    }
    return all;
}

std::size_t UnitSpecManager::getCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return data.size();
}

} // namespace tarsune::world
