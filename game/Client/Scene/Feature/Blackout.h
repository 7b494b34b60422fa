#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class AnimatedParticleSystem;
}

namespace tarsune::client::scene::feature {

// Sparks flickering over the ground of a territory hit by a blackout.
class Blackout : public Feature {
public:
    Blackout(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    orvek::scene::AnimatedParticleSystem& getSystem() const { return *system; }

private:
    orvek::scene::AnimatedParticleSystem* system;
};

} // namespace tarsune::client::scene::feature
