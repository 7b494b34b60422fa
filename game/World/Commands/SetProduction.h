/*
 * Adds a command number, a check and an apply step to ProductionCommand; the city and the item are
 * kept by the base, so no fields and no describe are declared here.
 */
#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/ProductionCommand.h"

namespace tarsune::world {

class City;

// What the sender's own city produces now, by name.
class SetProduction : public ProductionCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::SET_PRODUCTION;

    SetProduction() = default;
    SetProduction(const City& city, const std::string& item);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }
};

} // namespace tarsune::world
