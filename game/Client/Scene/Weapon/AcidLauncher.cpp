/*
 * Supplies GenericWeapon with one acid barrage per muzzle and aims each as Fire begins.
 */
#include "game/Client/Scene/Weapon/AcidLauncher.h"

#include "game/Client/Scene/Weapon/BarrageAim.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene::weapon {

AcidLauncher::AcidLauncher(const tarsune::world::Unit& unit, WorldScene& scene) : GenericWeapon(unit, scene) {}

AcidLauncher::AcidLauncher(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : GenericWeapon(spec, scene) {}

effect::AcidBarrage* AcidLauncher::createEffect(unsigned int muzzle) const {
    // The muzzles fire one after another, 250 ms apart.
    return new effect::AcidBarrage(getScene(), 2.0f, 800.0f, 3000.0f, 250.0f * float(muzzle));
}

// The target is set anew for each Fire, because the unit or its opponent may have changed since;
// it is not updated while Fire lasts.
void AcidLauncher::onActivate(effect::AcidBarrage& barrage) const {
    aimBarrage(*this, barrage);
}

} // namespace tarsune::client::scene::weapon
