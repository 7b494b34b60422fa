#pragma once

#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

class Buildings;
class Roads;
class Streets;

// A city on the map: its buildings, sized by population and styled by the
// era of the player it was taken from, its roads and the streets between
// the buildings.
class City : public Feature {
public:
    static constexpr float DISTANCE_WEIGHT = 0.75f;

    City(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);
    ~City() override;

    void refresh() override;

    // The era the city's buildings show: that of the player it was taken
    // from, else its owner's, else 0.
    static unsigned int getEraOf(const tarsune::world::City& city);

    Buildings& getBuildings() const { return *buildings; }
    Roads& getRoads() const { return *roads; }
    Streets& getStreets() const { return *streets; }

private:
    Buildings* buildings;
    Roads* roads;
    Streets* streets;
};

} // namespace tarsune::client::scene::feature
