#pragma once

#include <string>
#include <vector>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class UnitDesignManager;

// The sender's unit designs from the workshop, sent as the world-state
// records of a player's designs (RECORDS): one record or more, each the
// object ID of a player's designs, the player's byte, a 16-bit count and
// that many designs of five texts. Every record must hold the sender's own
// designs, each of them made of the world's parts; the records then take the
// place of the player's designs in their order.
class SetUnitDesigns : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::RECORDS;
    // The texts of one design on the wire.
    static constexpr unsigned int DESIGN_TEXTS = 5;

    SetUnitDesigns() = default;
    // The player's designs as they stand; throws when there are more than a
    // record holds or a text is longer than a command's.
    explicit SetUnitDesigns(UnitDesignManager& designs);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    struct Record {
        unsigned char objectID = 0;
        unsigned char player = 0;
        // DESIGN_TEXTS texts a design.
        std::vector<std::string> texts;
    };

    std::vector<Record> records;
};

} // namespace tarsune::world
