/*
 * Turns a weapon category into a weapon view and checks its data before handing it out. The two
 * public overloads read the category from the unit or the design and pass it to the shared
 * template, which builds the object and looks up the volley's states. Failures reported as
 * standard exceptions end in a warning and a null result, so a unit with incomplete weapon data
 * can still be shown unarmed.
 */
#include "game/Client/Scene/Weapon/WeaponFactory.h"

#include <exception>
#include <memory>

#include "engine/Core/Logger.h"
#include "game/Client/Scene/Weapon/AcidLauncher.h"
#include "game/Client/Scene/Weapon/Artillery.h"
#include "game/Client/Scene/Weapon/Cannon.h"
#include "game/Client/Scene/Weapon/Flak.h"
#include "game/Client/Scene/Weapon/FlameThrower.h"
#include "game/Client/Scene/Weapon/Laser.h"
#include "game/Client/Scene/Weapon/MachineGun.h"
#include "game/Client/Scene/Weapon/MissileLauncher.h"
#include "game/Client/Scene/Weapon/SniperRifle.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/EntityState.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/World/WeaponBranch.h"
#include "game/World/WeaponType.h"

namespace tarsune::client::scene::weapon {

using Type = tarsune::world::WeaponType;

namespace {

// One switch serves both entity kinds, so each class listed needs a constructor for the map pair
// and one for the workshop pair. A new category needs its case here.
template <typename Entity, typename SceneType>
Weapon* build(unsigned int category, const Entity& entity, SceneType& scene) {
    switch (category) {
    case Type::ARTILLERY:
        return new Artillery(entity, scene);
    case Type::AUTOMATIC:
        return new MachineGun(entity, scene);
    case Type::CANNON:
        return new Cannon(entity, scene);
    case Type::FLAK:
        return new Flak(entity, scene);
    case Type::FLAME:
        return new FlameThrower(entity, scene);
    case Type::LASER:
        return new Laser(entity, scene);
    case Type::MISSILE:
        return new MissileLauncher(entity, scene);
    case Type::SNIPER:
        return new SniperRifle(entity, scene);
    case Type::ACID:
        return new AcidLauncher(entity, scene);
    default:
        return nullptr;
    }
}

} // namespace

template <typename Entity, typename SceneType>
Weapon* WeaponFactory::create(unsigned int category, const Entity& entity, SceneType& scene) {
    // Holds the view until the checks are over: if a state lookup throws, the finished weapon is
    // deleted on the way to the handler.
    std::unique_ptr<Weapon> weapon;
    try {
        weapon.reset(build(category, entity, scene));
        if (weapon != nullptr) {
            // Every state of the volley must be in the branch.
            for (const char* state : {"Windup", "Fire", "Winddown"}) {
                // The result is dropped; the lookup matters for its exception. Found here, a
                // missing state can't first surface in the middle of a volley.
                weapon->getBranch().getStates().get(state);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("Mounting no weapon: ") + error.what());
        return nullptr;
    }
    return weapon.release();
}

// The template body lives in this source file, so other files can link only to the pairs
// instantiated here.
template Weapon* WeaponFactory::create(unsigned int, const tarsune::world::Unit&, WorldScene&);
template Weapon* WeaponFactory::create(unsigned int, const tarsune::world::UnitSpec&, WorkshopScene&);

Weapon* WeaponFactory::create(const tarsune::world::Unit& unit, WorldScene& scene) {
    const Type* type = unit.getWeaponType();
    return type != nullptr ? create(type->getCategory(), unit, scene) : nullptr;
}

Weapon* WeaponFactory::create(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) {
    const Type* type = spec.getWeaponType();
    return type != nullptr ? create(type->getCategory(), spec, scene) : nullptr;
}

} // namespace tarsune::client::scene::weapon
