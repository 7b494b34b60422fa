#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class Unit;

// The order of one of the sender's units: the unit's 16-bit ID, the order's
// name (empty clears the order; otherwise one of the unit's type) and the
// 16-bit ID of its target territory, which must be in the territory table.
class UnitOrder : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::ORDER;

    UnitOrder() = default;
    // The unit's order and target as they stand.
    explicit UnitOrder(const Unit& unit);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    // The unit leaves automation for the order.
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short unit = 0;
    std::string order;
    unsigned short target = 0;
};

} // namespace tarsune::world
