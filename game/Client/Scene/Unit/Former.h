#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ColorAffector;
class ParticleSystem;
class SimpleParticleSystem;
class SphereEmitter;
} // namespace orvek::scene

namespace tarsune::client::scene::unit {

// A terraformer: it throws up sand-coloured dust while at work and bursts
// into cluster explosions while it dies.
class Former : public Unit {
public:
    Former(const tarsune::world::Unit& unit, WorldScene& scene);
    Former(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Former() override;

    orvek::scene::ParticleSystem* getDust() const;
    orvek::scene::ParticleSystem* getClusterExplosion() const { return clusterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::SimpleParticleSystem* dust = nullptr;
    orvek::scene::SphereEmitter* dustEmitter = nullptr;
    orvek::scene::ColorAffector* dustColorAffector = nullptr;
    orvek::scene::ParticleSystem* clusterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
