#pragma once

#include <set>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Frustum.h"

namespace tarsune::client::scene {

class WorldScene;

// Decides once per frame what of the map is in view: the territories around
// the camera's frustum, with each visible territory's node placed on the side
// of the wrap seam where the camera sees it, and the units to show.
class CullManager : public orvek::scene::Component, public orvek::core::Messenger {
public:
    // The unit state of walking, which keeps a unit shown as it leaves sight.
    static constexpr unsigned int MOVE_STATE = 8;

    explicit CullManager(WorldScene& scene);
    ~CullManager() override;

    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    const orvek::scene::Frustum& getFrustum() const { return frustum; }
    const std::vector<float>& getFrustumVertices() const { return frustumVertices; }
    const std::set<unsigned int>& getVisibilitySet() const { return visibilitySet; }
    const std::vector<bool>& getVisibilityVector() const { return visibilityVector; }
    const std::set<unsigned int>& getVisibleUnits() const { return visibleUnits; }
    const std::set<unsigned int>& getInvisibleButRenderedUnits() const { return invisibleButRenderedUnits; }
    const std::vector<bool>& getUnitVisibilityVector() const { return unitVisibilityVector; }
    bool hasVisibleUnitOrOperationWithStallingState() const;
    void updateFrustumVertices();

private:
    void cullTerritories();
    void cullUnits();

    orvek::scene::Frustum frustum;
    std::vector<float> frustumVertices;
    std::set<unsigned int> invisibleButRenderedUnits;
    WorldScene& worldScene;
    std::set<unsigned int> visibilitySet;
    std::vector<bool> visibilityVector;
    std::set<unsigned int> visibleUnits;
    std::vector<bool> unitVisibilityVector;
};

} // namespace tarsune::client::scene
