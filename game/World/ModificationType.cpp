#include "game/World/ModificationType.h"

namespace tarsune::world {

ModificationType::ModificationType(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path) {}

ModificationType::~ModificationType() = default;

} // namespace tarsune::world
