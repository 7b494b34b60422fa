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

    // The unit's role in the current fight.
    enum BattleState : unsigned int { ATTACKING = 0, DEFENDING = 1, NO_BATTLE = 2 };
    unsigned int getBattleState() const { return battleState; }
    void setBattleState(unsigned int value) { battleState = value; }
    // Health as a fraction, 1 being full.
    double getHealth() const { return health; }
    void setHealth(double value) { health = value; }
    // The movement points left this turn.
    double getMovement() const { return movement; }
    void setMovement(double value) { movement = value; }

    const UnitType* getType() const { return spec.getUnitType(); }
    const WeaponType* getWeaponType() const { return spec.getWeaponType(); }
    const ArmorType* getArmorType() const { return spec.getArmorType(); }
    // The spec's values for the owner: cost under the world's parameters,
    // upkeep, power without an opponent and sight.
    double getCost() const;
    double getUpkeep() const;
    double getPower() const;
    unsigned int getSight() const;

private:
    UnitSpec spec;
    unsigned int battleState = NO_BATTLE;
    double health = 1.0;
    double movement = 0.0;
    Player* player = nullptr;
    Territory* territory = nullptr;
    World& world;
};

} // namespace tarsune::world
