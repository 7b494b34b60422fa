#pragma once

#include "engine/Scene/ParticleEmitter.h"

namespace orvek::scene {

// Emits from a part of a spherical shell around the emitter: each particle's
// place is drawn between a minimum and a maximum (azimuth in degrees from the
// local +x axis toward +y, elevation in degrees above the local xy plane,
// radius). With excentric flow particles fly straight out from the centre,
// otherwise along the flow direction.
class SphereEmitter : public ParticleEmitter {
public:
    SphereEmitter(Scene& scene, const orvek::core::Vector& minimum, const orvek::core::Vector& maximum);

    void transformParticle(Particle& particle) override;

    // Each component put in order.
    void setEmissionVolume(const orvek::core::Vector& minimum, const orvek::core::Vector& maximum);
    const orvek::core::Vector& getMinimum() const { return minimum; }
    const orvek::core::Vector& getMaximum() const { return maximum; }
    void setExcentricFlow(bool value) { excentricFlow = value; }
    bool isExcentricFlow() const { return excentricFlow; }

private:
    orvek::core::Vector maximum;
    orvek::core::Vector minimum;
    bool excentricFlow;
};

} // namespace orvek::scene
