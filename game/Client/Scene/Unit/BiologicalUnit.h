#pragma once

#include <string>

#include "game/Client/Scene/Unit/Unit.h"

namespace orvek::scene {
class ParticleSystem;
}

namespace tarsune::client::scene::unit {

// A creature or a soldier: it sprays blood from its blood bone when its
// death animation starts.
class BiologicalUnit : public Unit {
public:
    BiologicalUnit(const tarsune::world::Unit& unit, WorldScene& scene);
    BiologicalUnit(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~BiologicalUnit() override;

    orvek::scene::ParticleSystem* getBlood() const { return blood; }

protected:
    void onStateEnter() override;
    void onStateExit() override;
    void onStateUpdate(unsigned int elapsed) override;

private:
    void setUp();
    orvek::scene::ParticleSystem* blood = nullptr;
    std::string bloodBone;
};

} // namespace tarsune::client::scene::unit
