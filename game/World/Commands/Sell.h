#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// Sells a building standing in the sender's own city that it may sell now:
// the city's 16-bit ID and the building type's name.
class Sell : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::SELL;

    Sell() = default;
    Sell(const City& city, const std::string& building);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;


    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    std::string building;
};

} // namespace tarsune::world
