/*
 * Sets a 100 ms flash and a 400 ms pause, which together make the half-second rhythm, for both
 * scenes.
 */
#include "game/Client/Scene/Weapon/Artillery.h"

namespace tarsune::client::scene::weapon {

Artillery::Artillery(const tarsune::world::Unit& unit, WorldScene& scene) : MuzzleFlashWeapon(unit, scene, 100.0, 400.0) {}

Artillery::Artillery(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : MuzzleFlashWeapon(spec, scene, 100.0, 400.0) {}

} // namespace tarsune::client::scene::weapon
