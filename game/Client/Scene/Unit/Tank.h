#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A member that is a tracked vehicle; a burst of cluster explosions while it dies.
class Tank : public Unit {
public:
    Tank(const tarsune::world::Unit& unit, WorldScene& scene);
    Tank(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Tank() override;

    orvek::scene::ParticleSystem* getClusterExplosion() const { return clusterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::ParticleSystem* clusterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
