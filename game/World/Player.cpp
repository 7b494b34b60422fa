#include "game/World/Player.h"

#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Technology.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

#include <algorithm>

namespace tarsune::world {

Player::Player(World& world, const std::string& name, const std::string& factionName)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      aiControlled(false),
      diplomacy(nullptr),
      faction(nullptr),
      food(10.0),
      humanControlled(false),
      minerals(10.0),
      name(name),
      world(world) {
    diplomacy = new Diplomacy(*this);
    setFaction(factionName.empty() ? nullptr : &world.getFactionManager().get(factionName));
}

Player::~Player() {
    delete diplomacy;
}

bool Player::isNative() const {
    return faction != nullptr && faction->isNative();
}

void Player::setFaction(const Faction* value) {
    faction = value;
}

std::vector<Operation*> Player::getOperations() const {
    std::vector<Operation*> operations;
    for (Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == this) {
            operations.push_back(operation);
        }
    }
    return operations;
}

void Player::addTechnology(Technology& technology) {
    technologies.insert(&technology);
}

namespace {

// The definitions of a manager in display order.
template <typename Manager>
auto inDisplayOrder(const Manager& manager) {
    auto all = manager.getAll();
    std::stable_sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return *a < *b; });
    return all;
}

} // namespace

std::vector<TieredEntity*> Player::getNewOptions(Technology& technology) {
    const bool owned = technologies.count(&technology) != 0;
    std::vector<TieredEntity*> options;
    const auto collect = [&](const auto& candidates) {
        for (auto* candidate : candidates) {
            technologies.erase(&technology);
            if (candidate->getRequirements().isSatisfied(*this)) {
                continue;
            }
            technologies.insert(&technology);
            if (candidate->getRequirements().isSatisfied(*this)) {
                options.push_back(candidate);
            }
        }
    };
    collect(inDisplayOrder(world.getUnitTypeManager()));
    collect(inDisplayOrder(world.getWeaponTypeManager()));
    collect(inDisplayOrder(world.getDeviceTypeManager()));
    collect(inDisplayOrder(world.getArmorTypeManager()));
    collect(inDisplayOrder(world.getOperationTypeManager()));
    collect(inDisplayOrder(world.getBuildingTypeManager()));
    collect(inDisplayOrder(world.getAdvancementManager()));
    if (owned) {
        technologies.insert(&technology);
    } else {
        technologies.erase(&technology);
    }
    return options;
}

} // namespace tarsune::world
