#pragma once

#include <string>

#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

// The roads of a territory as one mesh draped on its ground: one piece toward
// every neighbour that has roads too, or a centre piece when none has.
class Roads : public Feature {
public:
    Roads(WorldScene& scene, const tarsune::world::Territory& territory);
    ~Roads() override;

    void refresh() override;

    // Whether one of the territory's features gives a road material.
    static bool hasRoads(const tarsune::world::Territory& territory);
    // The direction 0 to 5 in which the neighbour lies, 6 for none.
    static unsigned int getDirection(const tarsune::world::Territory& from, const tarsune::world::Territory& to);

    orvek::scene::SimpleModel& getModel() const { return *model; }
    orvek::video::Mesh& getRoadMesh() const { return getMerged().getMesh(); }

private:
    orvek::scene::SimpleModel* model = nullptr;
};

} // namespace tarsune::client::scene::feature
