#pragma once

#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

// A sniper rifle: a 100 ms flash every half second.
class SniperRifle : public MuzzleFlashWeapon {
public:
    SniperRifle(const tarsune::world::Unit& unit, WorldScene& scene);
    SniperRifle(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
};

} // namespace tarsune::client::scene::weapon
