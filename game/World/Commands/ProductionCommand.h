#pragma once

#include <memory>
#include <string>

#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;
class ProductionItem;

// The start of a city's production commands: the city's 16-bit ID and the
// item's name. The item must be one the city may produce now: its type
// producable, the city meeting its requirements, a building not standing in
// the city already.
class ProductionCommand : public PlayerCommand {
protected:
    ProductionCommand() = default;
    ProductionCommand(const City& city, const std::string& item);

    // The sender's own city and an item it may produce now; the reason
    // otherwise.
    std::optional<std::string> checkItem(const World& world, unsigned int sender) const;
    // The item's producable name as the city's queue takes it.
    std::string getItemName(World& world) const;

    void describe(CommandFields& fields) override;

    unsigned short city = 0;
    std::string item;
};

} // namespace tarsune::world
