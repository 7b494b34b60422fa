#pragma once

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

// The sender's tax rate in 5 % steps (0 to Player::TAX_RATE_MAX), one byte.
class SetTaxRate : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::TAX_RATE;

    SetTaxRate() = default;
    explicit SetTaxRate(unsigned int steps);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    // The server's player takes the rate at its next refresh; the clients
    // learn it at once (the player is announced).
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned char steps = 0;
};

} // namespace tarsune::world
