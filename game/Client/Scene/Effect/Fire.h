#pragma once

#include "engine/Core/Matrix.h"
#include "engine/Scene/SimpleParticleSystem.h"

namespace orvek::scene {
class ColorAffector;
class ScaleAffector;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::effect {

// A flame jet: orange particles leaving the muzzle in a narrow cone, turning
// red and fading. Emitted particles move on in the scene on their own.
class Fire : public orvek::scene::SimpleParticleSystem {
public:
    explicit Fire(orvek::scene::Scene& scene);

    // Starts or stops the jet; burning particles live out their life.
    void setActive(bool value);
    void setFromTransformation(const orvek::core::Matrix& matrix);

    orvek::scene::SphereEmitter* getEmitter() const { return emitter; }

private:
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::ScaleAffector* scaleAffector;
};

} // namespace tarsune::client::scene::effect
