#pragma once

#include "engine/Core/Entity.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"

namespace tarsune::world {

class BuildingType;
class City;
class Player;
class World;

// An operation in play. Its ID is its slot in the operation table.
class Operation : public orvek::core::Entity,
                  public orvek::core::Serializable,
                  public orvek::core::StateMachine,
                  public orvek::core::Messenger {
public:
    // The empty operation that a record fills.
    explicit Operation(World& world);
    ~Operation() override;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    World& getWorld() const { return world; }
    Player* getPlayer() const { return player; }
    // The building type and city that granted the operation, or null.
    BuildingType* getBuildingType() const { return buildingType; }
    void setBuildingType(BuildingType* value) { buildingType = value; }
    City* getCity() const { return city; }
    void setCity(City* value) { city = value; }

private:
    BuildingType* buildingType;
    City* city;
    Player* player;
    World& world;
};

} // namespace tarsune::world
