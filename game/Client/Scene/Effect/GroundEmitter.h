#pragma once

#include "engine/Core/Vector.h"
#include "engine/Scene/ParticleEmitter.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::effect {

// Emits particles on the ground within 100 map units in x and y of its
// particle system, raised by an offset, without a direction.
class GroundEmitter : public orvek::scene::ParticleEmitter {
public:
    static constexpr float REACH = 100.0f;

    GroundEmitter(WorldScene& scene, const orvek::core::Vector& offset);

    void transformParticle(orvek::scene::Particle& particle) override;
    const orvek::core::Vector& getOffset() const { return offset; }

private:
    WorldScene& worldScene;
    orvek::core::Vector offset;
};

} // namespace tarsune::client::scene::effect
