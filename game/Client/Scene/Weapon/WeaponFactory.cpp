#include "game/Client/Scene/Weapon/WeaponFactory.h"

#include "game/Client/Scene/WorldScene.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/World/WeaponType.h"

namespace tarsune::client::scene::weapon {

bool WeaponFactory::hasView(const tarsune::world::WeaponType* type) {
    return type != nullptr && type->getCategory() != tarsune::world::WeaponType::NONE &&
           type->getCategory() <= tarsune::world::WeaponType::ACID;
}

Weapon* WeaponFactory::create(const tarsune::world::Unit& unit, WorldScene& scene) {
    return hasView(unit.getWeaponType()) ? new Weapon(scene) : nullptr;
}

Weapon* WeaponFactory::create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) {
    return hasView(spec.getWeaponType()) ? new Weapon(scene) : nullptr;
}

} // namespace tarsune::client::scene::weapon
