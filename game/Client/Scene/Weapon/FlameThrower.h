#pragma once

#include "game/Client/Scene/Effect/Fire.h"
#include "game/Client/Scene/Weapon/GenericWeapon.h"

namespace tarsune::client::scene::weapon {

// A flame thrower: a jet of flame from every muzzle.
class FlameThrower : public GenericWeapon<effect::Fire> {
public:
    FlameThrower(const tarsune::world::Unit& unit, WorldScene& scene);
    FlameThrower(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

protected:
    effect::Fire* createEffect(unsigned int muzzle) const override;
};

} // namespace tarsune::client::scene::weapon
