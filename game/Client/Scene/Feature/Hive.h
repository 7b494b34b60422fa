#pragma once

#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

class GroundDecal;

// An alien hive: one model of the hive's tier at the territory's centre over
// an optional ground decal of that tier, settled when the view is made.
class Hive : public Feature {
public:
    Hive(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);
    ~Hive() override;

    GroundDecal* getGroundDecal() const { return groundDecal; }
    orvek::scene::SimpleModel& getModel() const { return *model; }
    const std::string& getMeshName() const { return meshName; }

private:
    GroundDecal* groundDecal = nullptr;
    orvek::scene::SimpleModel* model = nullptr;
    std::string meshName;
};

} // namespace tarsune::client::scene::feature
