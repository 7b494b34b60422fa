#pragma once

#include "game/Client/Scene/Effect/Barrage.h"

namespace tarsune::client::scene::effect {

// Missiles: trails of slowly spreading smoke.
class MissileBarrage : public Barrage {
public:
    MissileBarrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay);
};

} // namespace tarsune::client::scene::effect
