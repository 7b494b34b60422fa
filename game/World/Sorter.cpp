#include "game/World/Sorter.h"

#include <algorithm>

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

} // namespace

Sorter::Sorter(World& world) : world(world) {}

Sorter::~Sorter() = default;

void Sorter::sortAll() {
    sortList(advancements, world.getAdvancementManager());
    sortList(armorTypes, world.getArmorTypeManager());
    sortList(buildingTypes, world.getBuildingTypeManager());
    sortList(deviceTypes, world.getDeviceTypeManager());
    sortList(infiniteProducables, world.getInfiniteProducableManager());
    sortList(factions, world.getFactionManager());
    sortList(operationTypes, world.getOperationTypeManager());
    sortList(technologies, world.getTechnologyManager());
}

} // namespace tarsune::world
