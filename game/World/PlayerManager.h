#pragma once

#include "engine/Core/EntityManager.h"
#include "game/World/Player.h"

namespace tarsune::world {

class World;

// The world's table of the 16 player slots; a player's ID is its slot.
class PlayerManager : public orvek::core::EntityManager<Player> {
public:
    PlayerManager(World& world, unsigned int threadCount);
    ~PlayerManager() override;

    const std::vector<Player*>& getItems() const { return entities; }
    unsigned int getThreadCount() const { return threadCount; }
    // Players that are not native and are computer- or human-controlled.
    unsigned int getControlledNonNativePlayerCount() const;
    // Player::addEvent of the type for every player, in slot order.
    void addEvent(unsigned int type);

private:
    World& world;
    unsigned int threadCount;
};

} // namespace tarsune::world
