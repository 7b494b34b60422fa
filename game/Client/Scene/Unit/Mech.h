#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A member that is a walking machine, leaning a quarter of the way with the ground; a burst of cluster explosions while it dies.
class Mech : public Unit {
public:
    Mech(const tarsune::world::Unit& unit, WorldScene& scene);
    Mech(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Mech() override;

    orvek::scene::ParticleSystem* getClusterExplosion() const { return clusterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::ParticleSystem* clusterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
