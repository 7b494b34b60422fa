#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class SimpleParticleSystem;
}

namespace tarsune::client::scene::feature {

// Green smoke rising from 6 to 8 places of a polluted territory.
class Pollution : public Feature {
public:
    Pollution(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    orvek::scene::SimpleParticleSystem& getSystem() const { return *system; }

private:
    orvek::scene::SimpleParticleSystem* system;
};

} // namespace tarsune::client::scene::feature
