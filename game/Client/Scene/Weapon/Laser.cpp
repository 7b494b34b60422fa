/*
 * Supplies GenericWeapon with one beam per muzzle, built the same for each, and leaves switching
 * and placement to it.
 */
#include "game/Client/Scene/Weapon/Laser.h"

namespace tarsune::client::scene::weapon {

Laser::Laser(const tarsune::world::Unit& unit, WorldScene& scene) : GenericWeapon(unit, scene) {}

Laser::Laser(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : GenericWeapon(spec, scene) {}

effect::Beam* Laser::createEffect(unsigned int) const {
    return new effect::Beam(getScene());
}

} // namespace tarsune::client::scene::weapon
