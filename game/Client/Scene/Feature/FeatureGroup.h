#pragma once

#include <map>

#include "engine/Core/Entity.h"
#include "engine/Scene/Container.h"

namespace tarsune::world {
class Feature;
class Territory;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::feature {

class Feature;

// The feature views of one territory, one per world feature that has a view;
// hangs under the territory's node at its origin.
class FeatureGroup : public orvek::scene::Container, public orvek::core::Entity {
public:
    using Views = std::map<const tarsune::world::Feature*, Feature*>;

    FeatureGroup(WorldScene& scene, const tarsune::world::Territory& territory);
    ~FeatureGroup() override;

    // Deletes the views of features that left, refreshes the others, then
    // asks the factory for views of features that have none yet.
    void refresh();

    const Views& getViews() const { return views; }
    const tarsune::world::Territory& getTerritory() const { return territory; }

private:
    void deleteViews();

    Views views;
    WorldScene& worldScene;
    const tarsune::world::Territory& territory;
};

} // namespace tarsune::client::scene::feature
