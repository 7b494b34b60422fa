#pragma once

#include "game/Client/Scene/Effect/Barrage.h"

namespace tarsune::client::scene::effect {

// Acid blobs: short trails of green globs, lobbed high.
class AcidBarrage : public Barrage {
public:
    AcidBarrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay);
};

} // namespace tarsune::client::scene::effect
