#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class AnimatedParticleSystem;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::feature {

// A school of fish: one animated flat quad of 256 by 256 at the water level.
class Fish : public Feature {
public:
    Fish(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    orvek::scene::SphereEmitter& getEmitter() const { return *emitter; }
    orvek::scene::AnimatedParticleSystem& getSystem() const { return *system; }

private:
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::AnimatedParticleSystem* system;
};

} // namespace tarsune::client::scene::feature
