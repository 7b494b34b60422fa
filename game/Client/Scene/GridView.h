#pragma once

#include "engine/Core/Entity.h"
#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene {

class WorldScene;

// A receiver of the world that keeps no models: the grid lines are drawn by
// the overlay grid from the map position.
class GridView : public orvek::core::Messenger {
public:
    class GridModel : public orvek::scene::SimpleModel, public orvek::core::Entity {
    public:
        GridModel(WorldScene& scene, unsigned int id);
    };

    explicit GridView(WorldScene& scene);
    ~GridView() override;

    void onMessage(const orvek::core::Message& message) override;
    void refresh(tarsune::world::Territory& territory);

private:
    orvek::core::EntityManager<GridModel> models;
};

} // namespace tarsune::client::scene
