/*
 * Defines the registry's constructor and destructor; its behavior is inherited.
 */
#include "game/World/Attributes.h"

namespace tarsune::world {

Attributes::Attributes() = default;

Attributes::~Attributes() = default;

} // namespace tarsune::world
