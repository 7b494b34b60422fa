#pragma once

#include "game/Client/Scene/Effect/MissileBarrage.h"
#include "game/Client/Scene/Weapon/GenericWeapon.h"

namespace tarsune::client::scene::weapon {

// A missile launcher: missiles at the opponent, in arcs from tanks, straight from anything else.
class MissileLauncher : public GenericWeapon<effect::MissileBarrage> {
public:
    MissileLauncher(const tarsune::world::Unit& unit, WorldScene& scene);
    MissileLauncher(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

protected:
    effect::MissileBarrage* createEffect(unsigned int muzzle) const override;
    void onActivate(effect::MissileBarrage& barrage) const override;
};

} // namespace tarsune::client::scene::weapon
