/*
 * Sets the flash length to 100 and the pause to 400 for map and workshop alike, the base does the
 * rest.
 */
#include "game/Client/Scene/Weapon/SniperRifle.h"

namespace tarsune::client::scene::weapon {

SniperRifle::SniperRifle(const tarsune::world::Unit& unit, WorldScene& scene) : MuzzleFlashWeapon(unit, scene, 100.0, 400.0) {}

SniperRifle::SniperRifle(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : MuzzleFlashWeapon(spec, scene, 100.0, 400.0) {}

} // namespace tarsune::client::scene::weapon
