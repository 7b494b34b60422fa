#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/ProductionCommand.h"

namespace tarsune::world {

class City;

// Queues an item in the sender's own city, by name; a full queue refuses it.
class AddProduction : public ProductionCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::ADD_PRODUCTION;

    AddProduction() = default;
    AddProduction(const City& city, const std::string& item);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }
};

} // namespace tarsune::world
