#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;
class Territory;

// Hands a territory to another of the sender's cities: the territory's
// 32-bit ID, then the city's 16-bit ID. The territory must be controlled by
// one of the sender's cities and not be the tile a city stands on.
class TransferTerritoryControl : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::TRANSFER_TERRITORY_CONTROL;

    TransferTerritoryControl() = default;
    TransferTerritoryControl(const Territory& territory, const City& city);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned int territory = 0;
    unsigned short city = 0;
};

} // namespace tarsune::world
