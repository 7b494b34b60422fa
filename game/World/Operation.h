#pragma once

#include "engine/Core/Entity.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"

namespace tarsune::world {

class BuildingType;
class City;
class OperationType;
class Player;
class Territory;
class World;

// An operation in play. Its ID is its slot in the operation table.
class Operation : public orvek::core::Entity,
                  public orvek::core::Serializable,
                  public orvek::core::StateMachine,
                  public orvek::core::Messenger {
public:
    // The empty operation that a record fills.
    explicit Operation(World& world);
    // A new operation of the type for the player, not yet in the world's
    // operation table.
    Operation(World& world, const OperationType& type, Player& player);
    ~Operation() override;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    World& getWorld() const { return world; }
    Player* getPlayer() const { return player; }
    // The type; null only for an empty operation that no record filled.
    const OperationType* getType() const { return type; }
    // The building type and city that granted the operation, or null.
    BuildingType* getBuildingType() const { return buildingType; }
    void setBuildingType(BuildingType* value) { buildingType = value; }
    City* getCity() const { return city; }
    void setCity(City* value) { city = value; }

    // The type's base power for the owner, and the power against a territory
    // (or none).
    double getBasePower() const;
    double getPower(const Territory* territory) const;

private:
    BuildingType* buildingType;
    City* city;
    Player* player;
    const OperationType* type;
    World& world;
};

} // namespace tarsune::world
