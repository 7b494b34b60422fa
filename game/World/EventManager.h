#pragma once

#include "engine/Core/EntityManager.h"
#include "game/World/Event.h"

namespace tarsune::world {

class World;

// The world's table of events, each in the slot of its ID.
class EventManager : public orvek::core::EntityManager<Event> {
public:
    explicit EventManager(World& world);
    ~EventManager() override;

    const std::vector<Event*>& getItems() const { return entities; }

private:
    World& world;
};

} // namespace tarsune::world
