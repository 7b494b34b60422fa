#pragma once

#include "engine/Core/XMLDataManager.h"
#include "game/World/EntityState.h"

namespace tarsune::world {

// The states of one data-defined type by name, filled from its "states"
// element; owns them.
class EntityStates : public orvek::core::XMLDataManager<EntityState> {
public:
    EntityStates();
    ~EntityStates() override;
};

} // namespace tarsune::world
