#pragma once

#include "engine/Scene/AnimatedParticleSystem.h"
#include "game/Client/Scene/Effect/GroundEmitter.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::effect {

// Green splashes of acid over a 200 by 200 square, 50 above the ground (or
// the sea floor's water line): 25 in five bursts.
class AcidExplosion : public orvek::scene::AnimatedParticleSystem {
public:
    // Places its particles as the land explosion's emitter does.
    class GroundEmitter : public effect::GroundEmitter {
    public:
        explicit GroundEmitter(WorldScene& scene);
    };

    explicit AcidExplosion(WorldScene& scene);

    GroundEmitter* getEmitter() const { return emitter; }

private:
    GroundEmitter* emitter;
};

} // namespace tarsune::client::scene::effect
