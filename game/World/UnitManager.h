#pragma once

#include <vector>

#include "engine/Core/EntityManager.h"
#include "game/World/Unit.h"

namespace tarsune::world {

// The world's table of units, each in the slot of its ID, with the buffer of
// units that left the table and wait for deletion.
class UnitManager : public orvek::core::EntityManager<Unit> {
public:
    UnitManager();
    ~UnitManager() override;

    const std::vector<Unit*>& getItems() const { return entities; }

    // Deletes every buffered unit, in the buffer's order, and empties it.
    void resolveBuffers();

private:
    std::vector<Unit*> deletionBuffer;
};

} // namespace tarsune::world
