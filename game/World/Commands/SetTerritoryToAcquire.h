#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// The territory the sender's own city acquires next: the territory's 32-bit
// ID (all bits set for none), then the city's 16-bit ID. The territory must
// be one the city may acquire.
class SetTerritoryToAcquire : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::SET_TERRITORY_TO_ACQUIRE;

    SetTerritoryToAcquire() = default;
    // The city's territory to acquire as it stands.
    explicit SetTerritoryToAcquire(const City& city);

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
