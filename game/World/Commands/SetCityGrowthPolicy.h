#pragma once

#include <string>

#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// The growth policy of the sender's own city: its 16-bit ID and the
// policy's byte; a policy outside the known ones is refused.
class SetCityGrowthPolicy : public PlayerCommand {
public:
    SetCityGrowthPolicy() = default;
    // The city's policy as it stands.
    explicit SetCityGrowthPolicy(const City& city);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    unsigned char policy = 0;
};

} // namespace tarsune::world
