#pragma once

#include <string>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"
#include "game/World/UnitSpec.h"

namespace tarsune::world {

class Player;
class Territory;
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

    // The state in which a new unit comes into view.
    static constexpr unsigned int STATE_APPEAR = 2;

    // A new unit of the spec, standing on the territory and owned by the
    // player, not yet in the world's unit table.
    Unit(World& world, const UnitSpec& spec, Territory& territory, Player& player);

    Player* getPlayer() const { return player; }
    bool hasTerritory() const { return territory != nullptr; }
    Territory& getTerritory() const { return *territory; }

private:
    UnitSpec spec;
    Player* player = nullptr;
    Territory* territory = nullptr;
    World& world;
};

} // namespace tarsune::world
