#pragma once

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// Locks or unlocks a colonist pool of a city (farmers 0 to scientists 3):
// the city's 16-bit ID and the pool's byte.
class ToggleColonistLock : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::TOGGLE_COLONIST_LOCK;

    static constexpr unsigned int POOLS = 4;

    ToggleColonistLock() = default;
    ToggleColonistLock(const City& city, unsigned int pool);

    // The sender's own city and one of its pools.
    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    unsigned char pool = 0;
};

} // namespace tarsune::world
