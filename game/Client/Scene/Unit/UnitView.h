#pragma once

#include "game/Client/Scene/EntityViews.h"
#include "game/Client/Scene/Unit/UnitGroup.h"

namespace tarsune::client::scene::unit {

// Mirrors the world's units on the map: one unit group per world unit,
// indexed by the unit's entity ID, created (and refreshed), refreshed and
// deleted as the world announces its units.
class UnitView : public EntityViews<UnitGroup, tarsune::world::Unit> {
public:
    explicit UnitView(WorldScene& scene);
    ~UnitView() override;

    // Null beyond the table or for an empty slot.
    UnitGroup* getUnitGroup(unsigned int id) const { return getView(id); }
};

} // namespace tarsune::client::scene::unit
