#pragma once

#include "game/Client/Scene/Weapon/MuzzleFlashWeapon.h"

namespace tarsune::client::scene::weapon {

// An automatic gun: 100 ms flashes one after another.
class MachineGun : public MuzzleFlashWeapon {
public:
    MachineGun(const tarsune::world::Unit& unit, WorldScene& scene);
    MachineGun(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
};

} // namespace tarsune::client::scene::weapon
