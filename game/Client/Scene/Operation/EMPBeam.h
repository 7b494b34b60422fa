#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class AnimatedParticleSystem;
}

namespace tarsune::client::scene::operation {

// An EMP strike: an upright beam from the sky onto the target as it deploys,
// then a flash of discharge over the ground as it disappears.
class EMPBeam : public Operation {
public:
    EMPBeam(const tarsune::world::Operation& operation, WorldScene& scene);
    ~EMPBeam() override;

    orvek::scene::AnimatedParticleSystem* getBeam() const { return beam; }
    orvek::scene::AnimatedParticleSystem* getExplosion() const { return explosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    orvek::scene::SphereEmitter* beamEmitter;
    orvek::scene::AnimatedParticleSystem* beam;
    orvek::scene::SphereEmitter* explosionEmitter;
    orvek::scene::AnimatedParticleSystem* explosion;
};

} // namespace tarsune::client::scene::operation
