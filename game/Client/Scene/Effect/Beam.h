#pragma once

#include "engine/Core/Matrix.h"
#include "engine/Scene/Container.h"

namespace orvek::scene {
class AnimatedParticleSystem;
class ColorAffector;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// A laser beam: one long animated sprite from the muzzle forward that fades
// in, holds and fades out over 2 s. Every activation fires one beam.
class Beam : public orvek::scene::Container {
public:
    explicit Beam(orvek::scene::Scene& scene);

    void setActive(bool value);
    void setFromTransformation(const orvek::core::Matrix& matrix);

    orvek::scene::AnimatedParticleSystem* getSystem() const { return system; }
    orvek::scene::SphereEmitter* getEmitter() const { return emitter; }

private:
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::AnimatedParticleSystem* system;
};

} // namespace tarsune::client::scene::effect
