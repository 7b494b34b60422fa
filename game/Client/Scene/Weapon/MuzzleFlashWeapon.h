#pragma once

#include "game/Client/Scene/Effect/MuzzleFlash.h"
#include "game/Client/Scene/Weapon/GenericWeapon.h"

namespace tarsune::client::scene::weapon {

// A gun: the same muzzle flash on every muzzle, of a given length and pause.
class MuzzleFlashWeapon : public GenericWeapon<effect::MuzzleFlash> {
public:
    MuzzleFlashWeapon(const tarsune::world::Unit& unit, WorldScene& scene, double flashDuration, double flashInterval);
    MuzzleFlashWeapon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene, double flashDuration,
                      double flashInterval);

    double getFlashDuration() const { return flashDuration; }
    double getFlashInterval() const { return flashInterval; }

protected:
    effect::MuzzleFlash* createEffect(unsigned int muzzle) const override;

private:
    double flashDuration;
    double flashInterval;
};

} // namespace tarsune::client::scene::weapon
