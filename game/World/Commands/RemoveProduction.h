#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// Takes an entry out of the sender's own city's queue: the city's 16-bit ID
// and the entry's index, one byte.
class RemoveProduction : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::REMOVE_PRODUCTION;

    // The last queue entry a removal can name.
    static constexpr unsigned int INDEX_MAX = 255;

    RemoveProduction() = default;
    // Throws for an index above INDEX_MAX.
    RemoveProduction(const City& city, unsigned int index);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;


    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    unsigned char index = 0;
};

} // namespace tarsune::world
