/*
 * Sets a 100 ms flash followed by a 400 ms pause, on the map and in the workshop alike.
 */
#include "game/Client/Scene/Weapon/Cannon.h"

namespace tarsune::client::scene::weapon {

Cannon::Cannon(const tarsune::world::Unit& unit, WorldScene& scene) : MuzzleFlashWeapon(unit, scene, 100.0, 400.0) {}

Cannon::Cannon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : MuzzleFlashWeapon(spec, scene, 100.0, 400.0) {}

} // namespace tarsune::client::scene::weapon
