#pragma once

#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

// A field gun: a 100 ms flash every half second.
class Artillery : public MuzzleFlashWeapon {
public:
    Artillery(const tarsune::world::Unit& unit, WorldScene& scene);
    Artillery(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
};

} // namespace tarsune::client::scene::weapon
