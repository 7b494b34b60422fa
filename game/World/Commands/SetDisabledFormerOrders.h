#pragma once

#include <set>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

// The former orders that the sender's automated formers may not use: a
// 16-bit count, then the order names.
class SetDisabledFormerOrders : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::DISABLED_FORMER_ORDERS;

    // The most order names one command carries.
    static constexpr unsigned int NAMES_MAX = 64;

    SetDisabledFormerOrders() = default;
    explicit SetDisabledFormerOrders(std::set<std::string> names);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    std::set<std::string> names;
};

} // namespace tarsune::world
