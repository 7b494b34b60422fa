#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class Unit;

// Names the sender's own unit: its 16-bit ID and the name. An empty name
// shows the unit's default name.
class RenameUnit : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::RENAME_UNIT;

    RenameUnit() = default;
    // The unit's name as it stands.
    explicit RenameUnit(const Unit& unit);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    unsigned short unit = 0;
    std::string name;
};

} // namespace tarsune::world
