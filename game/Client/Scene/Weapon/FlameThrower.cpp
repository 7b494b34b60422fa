/*
 * Supplies GenericWeapon with one fire effect per muzzle; the muzzle number is ignored, so all the
 * jets are built alike.
 */
#include "game/Client/Scene/Weapon/FlameThrower.h"

namespace tarsune::client::scene::weapon {

FlameThrower::FlameThrower(const tarsune::world::Unit& unit, WorldScene& scene) : GenericWeapon(unit, scene) {}

FlameThrower::FlameThrower(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : GenericWeapon(spec, scene) {}

effect::Fire* FlameThrower::createEffect(unsigned int) const {
    return new effect::Fire(getScene());
}

} // namespace tarsune::client::scene::weapon
