#pragma once

#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene {

class WorldScene;

// The frontiers of the players' realms: for every territory that a city of a
// non-native player controls, a band along the inside of the edges facing a
// territory of another controlling player, in the faction's colour. The
// bands follow the cities' messages and every change of a tile's controlling
// player as its record arrives.
class BorderView : public orvek::core::Messenger {
public:
    // The band of one territory; its entity ID is the territory's.
    class BorderModel : public orvek::scene::SimpleModel, public orvek::core::Entity {
    public:
        BorderModel(WorldScene& scene, unsigned int id);
        ~BorderModel() override;
    };

    using PointLists = std::vector<std::vector<orvek::core::Vector>>;

    explicit BorderView(WorldScene& scene);
    ~BorderView() override;

    void onMessage(const orvek::core::Message& message) override;
    void refresh(tarsune::world::Territory& territory);

    BorderModel* getModel(unsigned int id) const { return models.contains(id); }

    // Three flags per corner: the band starts, passes or ends there.
    static void buildControlPointFlags(const tarsune::world::Territory& territory, std::vector<bool>& flags);
    // The runs of the band, its corners drawn in by the inset fraction, relative to the territory's centre.
    static void buildControlPoints(const tarsune::world::Territory& territory, float inset,
                                   const std::vector<bool>& flags, PointLists& lists);
    static void buildSegmentPoints(const PointLists& controlPoints, PointLists& segmentPoints);
    // Outer points at v = 0, inner ones at v = 1, the runs joined by degenerate triangles.
    static void buildVertices(const PointLists& outer, const PointLists& inner, unsigned int floatsPerVertex,
                              std::vector<float>& vertices);
    static std::string getMeshName(const tarsune::world::Territory& territory);

private:
    static constexpr int NO_CONTROLLER = -1;

    // Refreshes the tile and its neighbours when its controlling player is
    // another than at its last territory message: a city's tiles arrive in
    // records of their own, after the city's.
    void followControl(tarsune::world::Territory& territory);
    void removeModel(unsigned int id, const std::string& meshName);

    orvek::core::EntityManager<BorderModel> models;
    WorldScene& scene;
    // Per territory ID, the controlling player's ID at its last territory
    // message, NO_CONTROLLER for none.
    std::vector<int> controllers;
};

} // namespace tarsune::client::scene
