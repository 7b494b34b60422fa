#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/ProductionCommand.h"

namespace tarsune::world {

class City;

// Buys an item in the sender's own city: the item's name, then the queue
// entry it is bought for as a signed byte (-1: not from the queue). The
// player must be able to pay for it now.
class PurchaseProduction : public ProductionCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::PURCHASE_PRODUCTION;

    // The last queue entry a purchase can name.
    static constexpr int INDEX_MAX = 127;

    PurchaseProduction() = default;
    // Throws for an index outside -1 to INDEX_MAX.
    PurchaseProduction(const City& city, const std::string& item, int index);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;


    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    signed char index = 0;
};

} // namespace tarsune::world
