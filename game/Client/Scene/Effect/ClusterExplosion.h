#pragma once

#include "engine/Scene/AnimatedParticleSystem.h"

namespace orvek::scene {
class SphereEmitter;
}

namespace tarsune::client::scene::effect {

// The death burst of a vehicle: fifteen animated fireballs around its centre
// within a quarter of a second, once per life of the effect.
class ClusterExplosion : public orvek::scene::AnimatedParticleSystem {
public:
    explicit ClusterExplosion(orvek::scene::Scene& scene);

    orvek::scene::SphereEmitter* getEmitter() const { return emitter; }

private:
    orvek::scene::SphereEmitter* emitter;
};

} // namespace tarsune::client::scene::effect
