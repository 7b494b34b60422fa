#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A member that is a plane or airship: it flies level, never leaning with the ground; a burst of cluster explosions while it dies.
class Aircraft : public Unit {
public:
    Aircraft(const tarsune::world::Unit& unit, WorldScene& scene);
    Aircraft(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Aircraft() override;

    orvek::scene::ParticleSystem* getClusterExplosion() const { return clusterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::ParticleSystem* clusterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
