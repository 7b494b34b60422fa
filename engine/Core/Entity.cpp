/*
 * Keeps the given ID as it is, including the unassigned value 4294967295.
 */
#include "engine/Core/Entity.h"

namespace orvek::core {

Entity::Entity(unsigned int id) : ID(id) {}

} // namespace orvek::core
