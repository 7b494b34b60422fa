#pragma once

#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class AnimatedParticleSystem;
}

namespace tarsune::client::scene::operation {

// A black hole: one flat swirling sprite over the target while it deploys;
// it reveals the territories within two steps to its owner.
class BlackHole : public Operation {
public:
    BlackHole(const tarsune::world::Operation& operation, WorldScene& scene);
    ~BlackHole() override;

    orvek::scene::AnimatedParticleSystem* getSystem() const { return system; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::AnimatedParticleSystem* system;
};

} // namespace tarsune::client::scene::operation
