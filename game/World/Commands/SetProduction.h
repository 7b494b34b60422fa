#pragma once

#include <string>

#include "game/World/Commands/ProductionCommand.h"

namespace tarsune::world {

class City;

// What the sender's own city produces now, by name.
class SetProduction : public ProductionCommand {
public:
    SetProduction() = default;
    SetProduction(const City& city, const std::string& item);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

};

} // namespace tarsune::world
