/*
 * Sets 100 ms flashes with an interval of 0, so each follows the last without a pause.
 */
#include "game/Client/Scene/Weapon/Flak.h"

namespace tarsune::client::scene::weapon {

Flak::Flak(const tarsune::world::Unit& unit, WorldScene& scene) : MuzzleFlashWeapon(unit, scene, 100.0, 0.0) {}

Flak::Flak(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : MuzzleFlashWeapon(spec, scene, 100.0, 0.0) {}

} // namespace tarsune::client::scene::weapon
