#include "game/World/Operation.h"

namespace tarsune::world {

Operation::Operation(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(0),
      buildingType(nullptr),
      city(nullptr),
      player(nullptr),
      type(nullptr),
      world(world) {}

Operation::Operation(World& world, const OperationType& type, Player& player)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(0),
      buildingType(nullptr),
      city(nullptr),
      player(&player),
      type(&type),
      world(world) {}

Operation::~Operation() = default;

} // namespace tarsune::world
