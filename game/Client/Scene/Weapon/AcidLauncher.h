#pragma once

#include "game/Client/Scene/Effect/AcidBarrage.h"
#include "game/Client/Scene/Weapon/GenericWeapon.h"

namespace tarsune::client::scene::weapon {

// An acid launcher: globs of acid lobbed high at the opponent.
class AcidLauncher : public GenericWeapon<effect::AcidBarrage> {
public:
    AcidLauncher(const tarsune::world::Unit& unit, WorldScene& scene);
    AcidLauncher(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

protected:
    effect::AcidBarrage* createEffect(unsigned int muzzle) const override;
    void onActivate(effect::AcidBarrage& barrage) const override;
};

} // namespace tarsune::client::scene::weapon
