#include "game/World/EntityStates.h"

namespace tarsune::world {

EntityStates::EntityStates() = default;

EntityStates::~EntityStates() = default;

} // namespace tarsune::world
