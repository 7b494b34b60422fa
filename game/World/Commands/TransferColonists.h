#pragma once

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// Moves colonists of a city from one pool to another: farmers 0, miners 1,
// workers 2, scientists 3; the pool that takes them locks, as the player
// placed them by hand. The city's 16-bit ID, the two pools and the count, a
// byte each.
class TransferColonists : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::TRANSFER_COLONISTS;

    // The most colonists one command carries (its byte).
    static constexpr unsigned int COUNT_MAX = 255;
    static constexpr unsigned int POOLS = 4;

    TransferColonists() = default;
    // Throws for a count above COUNT_MAX.
    TransferColonists(const City& city, unsigned int from, unsigned int to, unsigned int count);

    // The sender's own city, two different pools of it.
    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    unsigned char from = 0;
    unsigned char to = 0;
    unsigned char count = 0;
};

} // namespace tarsune::world
