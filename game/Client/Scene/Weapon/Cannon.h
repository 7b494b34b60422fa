#pragma once

#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

// A cannon: a 100 ms flash every half second.
class Cannon : public MuzzleFlashWeapon {
public:
    Cannon(const tarsune::world::Unit& unit, WorldScene& scene);
    Cannon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
};

} // namespace tarsune::client::scene::weapon
