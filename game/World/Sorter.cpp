#include "game/World/Sorter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Player.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/World.h"

namespace tarsune::world {

namespace {

// The manager's definitions, taken in name order so that definitions that
// compare equal (the same display name) still come out the same on every
// run, then put in display order.
template <typename T, typename Manager>
void sortList(std::vector<T*>& list, const Manager& manager) {
    list = manager.getAll();
    std::stable_sort(list.begin(), list.end(), Sorter::Less<T>());
}

// The order of the types compared by display name, with the display name
// read once per definition; a definition without its text in the language
// table fails the load with the table's "does not exist." error, as
// Sorter::Less would fail on it later.
template <typename T, typename Manager>
void sortListByDisplayName(std::vector<T*>& list, const Manager& manager) {
    const std::vector<T*> all = manager.getAll();
    std::vector<std::pair<std::string, T*>> keyed;
    keyed.reserve(all.size());
    for (T* definition : all) {
        keyed.emplace_back(definition->getLanguageManager().get(definition->getDirectory() + definition->getName()),
                           definition);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    list.reserve(keyed.size());
    for (const auto& entry : keyed) {
        list.push_back(entry.second);
    }
}

} // namespace

Sorter::Sorter(World& world) : world(world) {}

Sorter::~Sorter() = default;

void Sorter::sortAll() {
    sortListByDisplayName(advancements, world.getAdvancementManager());
    sortList(armorTypes, world.getArmorTypeManager());
    sortList(buildingTypes, world.getBuildingTypeManager());
    sortList(deviceTypes, world.getDeviceTypeManager());
    sortListByDisplayName(infiniteProducables, world.getInfiniteProducableManager());
    sortList(unitTypes, world.getUnitTypeManager());
    sortListByDisplayName(factions, world.getFactionManager());
    sortList(operationTypes, world.getOperationTypeManager());
    sortListByDisplayName(technologies, world.getTechnologyManager());
    sortList(unitSpecs, world.getUnitSpecManager());
    sortList(weaponTypes, world.getWeaponTypeManager());
}

void Sorter::sortUnitDesigns() {
    if (!world.hasController()) {
        return;
    }
    sortList(unitDesigns, world.getController().getUnitDesignManager());
}

} // namespace tarsune::world
