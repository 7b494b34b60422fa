#pragma once

#include "engine/Scene/SimpleParticleSystem.h"

namespace orvek::scene {
class ColorAffector;
class ScaleAffector;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// A smoke trail: puffs rest where the emitter laid them, swell and fade.
// Its user moves the emitter to lay the trail.
class Smoke : public orvek::scene::SimpleParticleSystem {
public:
    explicit Smoke(orvek::scene::Scene& scene);

    orvek::scene::SphereEmitter* getEmitter() const { return emitter; }

private:
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::ScaleAffector* scaleAffector;
};

} // namespace tarsune::client::scene::effect
