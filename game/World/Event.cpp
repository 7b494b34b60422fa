#include "game/World/Event.h"

namespace tarsune::world {

Event::Event() : orvek::core::Entity(static_cast<unsigned int>(-1)) {}

Event::~Event() = default;

} // namespace tarsune::world
