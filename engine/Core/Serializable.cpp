/*
 * Supplies empty defaults that leave the packet untouched, so a subclass may override either
 * direction alone.
 */
#include "engine/Core/Serializable.h"

namespace orvek::core {

Serializable::~Serializable() = default;

void Serializable::deserialize(Packet&, unsigned int) {}

void Serializable::serialize(Packet&, unsigned int) {}

} // namespace orvek::core
