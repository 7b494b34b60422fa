#pragma once

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A boat: it floats level and draws a wake of ripples while it moves.
class Watercraft : public Unit {
public:
    Watercraft(const tarsune::world::Unit& unit, WorldScene& scene);
    Watercraft(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Watercraft() override;

    orvek::scene::ParticleSystem* getRipples() const { return ripples; }
    orvek::scene::ParticleSystem* getWaterExplosion() const { return waterExplosion; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void setUp();
    orvek::scene::ParticleSystem* ripples = nullptr;
    orvek::scene::ParticleSystem* waterExplosion = nullptr;
};

} // namespace tarsune::client::scene::unit
