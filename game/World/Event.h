#pragma once

#include "engine/Core/Entity.h"

namespace tarsune::world {

// A world event for one player or, with receiver 255, for every player. Its
// ID is its slot in the event table.
class Event : public orvek::core::Entity {
public:
    // The empty event that a record fills.
    Event();
    virtual ~Event();
};

} // namespace tarsune::world
