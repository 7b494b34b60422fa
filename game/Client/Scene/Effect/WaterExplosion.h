#pragma once

#include "engine/Scene/AnimatedParticleSystem.h"

namespace orvek::scene {
class SphereEmitter;
}

namespace tarsune::client::scene::effect {

// Splashes on a ring 32 to 96 map units around a point of the sea: 25 in five bursts.
class WaterExplosion : public orvek::scene::AnimatedParticleSystem {
public:
    explicit WaterExplosion(orvek::scene::Scene& scene);

    orvek::scene::SphereEmitter* getEmitter() const { return emitter; }

private:
    orvek::scene::SphereEmitter* emitter;
};

} // namespace tarsune::client::scene::effect
