/*
 * Passes a 100 ms flash and an interval of 0 to the base, which leaves no gap between flashes.
 */
#include "game/Client/Scene/Weapon/MachineGun.h"

namespace tarsune::client::scene::weapon {

MachineGun::MachineGun(const tarsune::world::Unit& unit, WorldScene& scene) : MuzzleFlashWeapon(unit, scene, 100.0, 0.0) {}

MachineGun::MachineGun(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : MuzzleFlashWeapon(spec, scene, 100.0, 0.0) {}

} // namespace tarsune::client::scene::weapon
