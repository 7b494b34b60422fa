#pragma once

#include "engine/Scene/SimpleParticleSystem.h"

namespace orvek::scene {
class ColorAffector;
class ScaleAffector;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// The wake of a boat: flat rings laid in the world that widen and fade while
// their owner moves on.
class Ripples : public orvek::scene::SimpleParticleSystem {
public:
    explicit Ripples(orvek::scene::Scene& scene);

private:
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::ScaleAffector* scaleAffector;
};

} // namespace tarsune::client::scene::effect
