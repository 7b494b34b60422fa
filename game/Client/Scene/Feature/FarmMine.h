#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {
class Buildings;
class GroundDecal;

// A farm or a mine: a small settlement from the territory's combined building data.
class FarmMine : public Feature {
public:
    FarmMine(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);

    static constexpr unsigned int SEED_OFFSET = 500;
    static constexpr float DISTANCE_WEIGHT = 0.1f;
    static constexpr unsigned int POPULATION = 6;

    GroundDecal* getGroundDecal() const { return groundDecal; }
    Buildings& getBuildings() const { return *buildings; }

private:
    GroundDecal* groundDecal = nullptr;
    Buildings* buildings = nullptr;
};

} // namespace tarsune::client::scene::feature
