#include "game/World/Unit.h"

namespace tarsune::world {

Unit::Unit(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(STATE_IDLE), player(nullptr), spec(world), world(world) {}

Unit::~Unit() = default;

} // namespace tarsune::world
