/*
 * Keeps the flash timing given by a concrete gun and builds one muzzle flash per muzzle with it.
 */
#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

MuzzleFlashWeapon::MuzzleFlashWeapon(const tarsune::world::Unit& unit, WorldScene& scene, double flashDuration,
                                     double flashInterval)
    : GenericWeapon(unit, scene), flashDuration(flashDuration), flashInterval(flashInterval) {}

MuzzleFlashWeapon::MuzzleFlashWeapon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene,
                                     double flashDuration, double flashInterval)
    : GenericWeapon(spec, scene), flashDuration(flashDuration), flashInterval(flashInterval) {}

// Runs from createEffects(), after construction, which is why the timing is stored in members. All
// muzzles get the same timing.
effect::MuzzleFlash* MuzzleFlashWeapon::createEffect(unsigned int) const {
    return new effect::MuzzleFlash(getScene(), flashDuration, flashInterval);
}

} // namespace tarsune::client::scene::weapon
