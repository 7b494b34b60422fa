#pragma once

#include "engine/Scene/SimpleParticleSystem.h"

namespace orvek::scene {
class ColorAffector;
class GravityAffector;
class ScaleAffector;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// The death spray of a creature: fifty falling drops within a quarter of a second.
class Blood : public orvek::scene::SimpleParticleSystem {
public:
    explicit Blood(orvek::scene::Scene& scene);

private:
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::GravityAffector* gravityAffector;
    orvek::scene::ScaleAffector* scaleAffector;
};

} // namespace tarsune::client::scene::effect
