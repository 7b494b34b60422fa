/*
 * Gives the life-cycle steps empty bodies, so that a subclass overrides just the ones it needs.
 */
#include "engine/Core/Resource.h"

namespace orvek::core {

Resource::Resource(const std::string& name, const std::string& path) : File(path), name(name) {}

Resource::Resource(const std::string& name, unsigned char* address, unsigned int size)
    : File(address, size), name(name) {}

Resource::~Resource() = default;

void Resource::build() {}

std::string Resource::getName() const { return name; }

void Resource::load() {}

void Resource::release() {}

void Resource::save() {}

void Resource::unload() {}

// Changes the text alone: ResourceManager::rename therefore takes the resource out of its registry
// first and stores it again afterwards.
void Resource::setName(const std::string& value) { name = value; }

} // namespace orvek::core
