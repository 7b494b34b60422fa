/*
 * Supplies GenericWeapon with one missile barrage per muzzle, its arc chosen by unit category, and
 * aims it whenever Fire begins.
 */
#include "game/Client/Scene/Weapon/MissileLauncher.h"

#include "game/Client/Scene/Weapon/BarrageAim.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene::weapon {

MissileLauncher::MissileLauncher(const tarsune::world::Unit& unit, WorldScene& scene) : GenericWeapon(unit, scene) {}

MissileLauncher::MissileLauncher(const tarsune::world::UnitSpec& spec, WorkshopScene& scene) : GenericWeapon(spec, scene) {}

// Tanks pass 1 for an arc and other categories 0 for a straight path. Muzzle 0 starts at once,
// muzzle 3 after 750 ms.
effect::MissileBarrage* MissileLauncher::createEffect(unsigned int muzzle) const {
    // The muzzles fire one after another, 250 ms apart.
    return new effect::MissileBarrage(getScene(), getUnitType().getCategory() == tarsune::world::UnitType::TANK ? 1.0f : 0.0f, 800.0f, 3000.0f, 250.0f * float(muzzle));
}

void MissileLauncher::onActivate(effect::MissileBarrage& barrage) const {
    aimBarrage(*this, barrage);
}

} // namespace tarsune::client::scene::weapon
