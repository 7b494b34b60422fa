#pragma once

#include "engine/Core/Vector.h"
#include "engine/Scene/ParticleEmitter.h"

namespace tarsune::client::scene {
class Topography;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::effect {

// Lays resting particles on the ground within 100 map units around its
// system, raised by an offset.
class GroundEmitter : public orvek::scene::ParticleEmitter {
public:
    GroundEmitter(WorldScene& scene, const orvek::core::Vector& offset);

    void transformParticle(orvek::scene::Particle& particle) override;

private:
    orvek::core::Vector offset;
    const Topography& topography;
};

} // namespace tarsune::client::scene::effect
