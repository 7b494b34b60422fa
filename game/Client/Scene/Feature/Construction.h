#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class SimpleModel;
}

namespace tarsune::client::scene::feature {
class GroundDecal;

// A construction site: one model of the feature's building data over an optional ground decal.
class Construction : public Feature {
public:
    Construction(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    GroundDecal* getGroundDecal() const { return groundDecal; }
    orvek::scene::SimpleModel& getModel() const { return *model; }

private:
    GroundDecal* groundDecal = nullptr;
    orvek::scene::SimpleModel* model = nullptr;
};

} // namespace tarsune::client::scene::feature
