#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// The growth policy of the sender's own city: its 16-bit ID and the
// policy's byte; a policy outside the known ones is refused.
class SetCityGrowthPolicy : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::CITY_GROWTH_POLICY;

    SetCityGrowthPolicy() = default;
    // The city's policy as it stands.
    explicit SetCityGrowthPolicy(const City& city);
    // The policy given for the city (CityGrowthPolicy).
    SetCityGrowthPolicy(const City& city, unsigned int policy);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    unsigned char policy = 0;
};

} // namespace tarsune::world
