/*
 * Supplies a named resource whose load and power adjustment have empty bodies, so only food and
 * minerals are ever changed.
 */
#include "game/World/ModificationType.h"

namespace tarsune::world {

ModificationType::ModificationType(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path) {}

ModificationType::~ModificationType() = default;

void ModificationType::load() {}

void ModificationType::modifyPower(double& /*value*/, const Unit& /*unit*/) const {}

} // namespace tarsune::world
