#pragma once

#include <map>
#include <tuple>

#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

class Buildings;

// The streets of a city between its occupied blocks: a piece at every node
// one cell from a block that two or more blocks (or a block and the centre)
// touch, merged and draped on the ground.
class Streets : public Feature {
public:
    struct Less {
        bool operator()(const orvek::core::Vector& a, const orvek::core::Vector& b) const {
            return std::make_tuple(a.getX(), a.getY(), a.getZ()) < std::make_tuple(b.getX(), b.getY(), b.getZ());
        }
    };
    using Nodes = std::map<orvek::core::Vector, unsigned int, Less>;

    Streets(WorldScene& scene, const tarsune::world::Territory& territory, const Buildings& buildings);
    ~Streets() override;

    void refresh() override;
    void buildNodes(Nodes& nodes) const;
    static void addNode(const orvek::core::Vector& point, Nodes& nodes);
    void buildMesh(const Nodes& nodes);

    orvek::scene::SimpleModel& getModel() const { return *model; }
    orvek::video::Mesh& getStreetMesh() const { return getMerged().getMesh(); }

private:
    const Buildings& buildings;
    orvek::scene::SimpleModel* model = nullptr;
};

} // namespace tarsune::client::scene::feature
