#pragma once

#include "game/Client/Scene/Effect/Beam.h"
#include "game/Client/Scene/Weapon/GenericWeapon.h"

namespace tarsune::client::scene::weapon {

// A laser: one 2 s beam from every muzzle per volley.
class Laser : public GenericWeapon<effect::Beam> {
public:
    Laser(const tarsune::world::Unit& unit, WorldScene& scene);
    Laser(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);

protected:
    effect::Beam* createEffect(unsigned int muzzle) const override;
};

} // namespace tarsune::client::scene::weapon
