#pragma once

#include <string>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"
#include "game/World/UnitSpec.h"

namespace tarsune::world {

class Player;
class World;

// A unit on the map. Its ID is its slot in the unit table.
class Unit : public orvek::core::Entity, public orvek::core::Serializable, public orvek::core::StateMachine {
public:
    static constexpr unsigned int STATE_IDLE = 1;

    // The number of a unit state that data files may name ("Idle", "Appear",
    // "Endure", "Remove", "Die", "Disappear", "Move", "Work", "Fight"); any
    // other text throws "Unknown state ".
    static unsigned int getStateIDFromName(const std::string& name);

    // The empty unit that a record fills, with the world's default spec.
    explicit Unit(World& world);
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    World& getWorld() const { return world; }
    const UnitSpec& getSpec() const { return spec; }
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    Player* getPlayer() const { return player; }
    void setPlayer(Player* value) { player = value; }

private:
    std::string name;
    Player* player;
    UnitSpec spec;
    World& world;
};

} // namespace tarsune::world
