#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class AnimatedParticleSystem;
}

namespace tarsune::client::scene::operation {

// Nano robots: a swarm of flat animated specks over the target while the operation deploys.
class NanoRobots : public Operation {
public:
    NanoRobots(const tarsune::world::Operation& operation, WorldScene& scene);
    ~NanoRobots() override;

    orvek::scene::AnimatedParticleSystem* getSystem() const { return system; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::AnimatedParticleSystem* system;
};

} // namespace tarsune::client::scene::operation
