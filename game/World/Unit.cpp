#include "game/World/Unit.h"

namespace tarsune::world {

Unit::Unit(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(STATE_IDLE), spec(world), world(world) {}

Unit::Unit(World& world, const UnitSpec& spec, Territory& territory, Player& player)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(STATE_IDLE),
      spec(spec),
      player(&player),
      territory(&territory),
      world(world) {}

Unit::~Unit() = default;

} // namespace tarsune::world
