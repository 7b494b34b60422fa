/*
 * Supplies inert defaults: input is reported as not consumed, drawing and updating do nothing.
 */
#include "engine/Core/Component.h"

namespace orvek::core {

Component::Component() = default;

Component::~Component() = default;

bool Component::handle() { return false; }

void Component::render() {}

void Component::update(unsigned int) {}

} // namespace orvek::core
