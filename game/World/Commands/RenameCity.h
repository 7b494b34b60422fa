#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class City;

// Names the sender's own city: its 16-bit ID and the name. An empty name
// makes the city draw a fresh one.
class RenameCity : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::RENAME_CITY;

    RenameCity() = default;
    // The city's name as it stands.
    explicit RenameCity(const City& city);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short city = 0;
    std::string name;
};

} // namespace tarsune::world
