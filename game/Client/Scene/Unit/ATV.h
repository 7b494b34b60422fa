#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A member that is an all-terrain vehicle; a burst of cluster explosions while it dies.
class ATV : public Unit {
public:
    ATV(const tarsune::world::Unit& unit, WorldScene& scene);
    ATV(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~ATV() override;

    orvek::scene::ParticleSystem* getClusterExplosion() const { return clusterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::ParticleSystem* clusterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
