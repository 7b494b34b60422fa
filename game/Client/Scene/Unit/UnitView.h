#pragma once

#include "engine/Core/EntityManager.h"
#include "engine/Core/Messenger.h"
#include "game/Client/Scene/Unit/UnitGroup.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::unit {

// Mirrors the world's units on the map: one unit group per world unit,
// indexed by the unit's entity ID, created, refreshed and deleted as the
// world announces its units.
class UnitView : public orvek::core::Messenger {
public:
    explicit UnitView(WorldScene& scene);
    ~UnitView() override;

    void onMessage(const orvek::core::Message& message) override;
    // Null beyond the table or for an empty slot.
    UnitGroup* getUnitGroup(unsigned int id) const { return groups.contains(id); }

private:
    WorldScene& scene;
    orvek::core::EntityManager<UnitGroup> groups;
};

} // namespace tarsune::client::scene::unit
