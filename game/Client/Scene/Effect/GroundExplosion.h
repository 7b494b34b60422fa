#pragma once

#include "engine/Scene/AnimatedParticleSystem.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::effect {

class GroundEmitter;

// Fireballs rising from a 200 by 200 square of ground: 25 in five bursts.
class GroundExplosion : public orvek::scene::AnimatedParticleSystem {
public:
    explicit GroundExplosion(WorldScene& scene);

    GroundEmitter* getEmitter() const { return emitter; }

private:
    GroundEmitter* emitter;
};

} // namespace tarsune::client::scene::effect
