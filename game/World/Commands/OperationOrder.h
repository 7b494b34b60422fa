#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class Operation;

// The order of one of the sender's operations: the operation's 16-bit ID,
// the order's name (one of the operation's type) and the 16-bit ID of its
// target territory (all bits set for none). An operation that is deploying
// takes no order.
class OperationOrder : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::OPERATION_ORDER;

    OperationOrder() = default;
    // The operation's order and target as they stand.
    explicit OperationOrder(const Operation& operation);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;
    // An order whose actions cannot execute is refused after it was given:
    // the operation's order and target are cleared again and the operation
    // is announced, so that the client learns that its order did not take.
    std::optional<std::string> perform(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short operation = 0;
    std::string order;
    unsigned short target = 0;
};

} // namespace tarsune::world
