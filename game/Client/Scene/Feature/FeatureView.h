#pragma once

#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "game/Client/Scene/Feature/FeatureGroup.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::feature {

// Keeps one feature group per territory in step with the world's territory
// messages, hung under the territory nodes of the world scene; a city's
// messages refresh the group of its tile.
class FeatureView : public orvek::core::Messenger {
public:
    explicit FeatureView(WorldScene& scene);
    ~FeatureView() override;

    void onMessage(const orvek::core::Message& message) override;

    FeatureGroup* getGroup(unsigned int territoryID) const { return groups.contains(territoryID); }

private:
    WorldScene& worldScene;
    orvek::core::EntityManager<FeatureGroup> groups;
};

} // namespace tarsune::client::scene::feature
