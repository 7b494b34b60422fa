/*
 * Declares a view whose parts are all created in its constructor and stay the same objects
 * afterwards, which is why the getters can return references without a null check.
 */
#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class ColorAffector;
class ScaleAffector;
class SimpleParticleSystem;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::feature {
class GroundDecal;

// Stained ground and rising steam at hot springs.
class HotSprings : public Feature {
public:
    HotSprings(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    GroundDecal& getGroundDecal() const { return *groundDecal; }
    orvek::scene::SimpleParticleSystem& getSystem() const { return *system; }
    orvek::scene::SphereEmitter& getEmitter() const { return *emitter; }

private:
    GroundDecal* groundDecal;
    orvek::scene::SimpleParticleSystem* system;
    orvek::scene::SphereEmitter* emitter;
    // The affectors have no getters: they are configured once and attached to the particle system
    // during construction.
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::ScaleAffector* scaleAffector;
};

} // namespace tarsune::client::scene::feature
