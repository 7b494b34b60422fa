#pragma once

#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

// An anti-air gun: 100 ms flashes one after another.
class Flak : public MuzzleFlashWeapon {
public:
    Flak(const tarsune::world::Unit& unit, WorldScene& scene);
    Flak(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
};

} // namespace tarsune::client::scene::weapon
