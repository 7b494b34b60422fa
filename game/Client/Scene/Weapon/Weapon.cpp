#include "game/Client/Scene/Weapon/Weapon.h"

namespace tarsune::client::scene::weapon {

Weapon::Weapon(orvek::scene::Scene& scene)
    : orvek::scene::Container(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), orvek::core::StateMachine(IDLE) {}

Weapon::~Weapon() = default;

void Weapon::use(float volume) {
    effectVolume = volume;
    ++useCount;
    setState(FIRE, true, true, true);
}

void Weapon::createEffects() {}

} // namespace tarsune::client::scene::weapon
