#pragma once

#include <memory>
#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class Unit;
class UnitDesign;

// Refits one of the sender's units to a design: the unit's 16-bit ID, then
// the design's record (its name and its four parts, a text each). Every part
// must exist, the four must make a unit spec that may be built, and the
// player must meet its requirements; the unit stands in a city, can still
// move, and the player can pay.
class RefitUnit : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::REFIT_UNIT;

    RefitUnit() = default;
    RefitUnit(const Unit& unit, UnitDesign& design);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    // The player pays, the unit takes the design's parts (and its name when
    // the player gave it one) and has no movement left this turn.
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    // The design the record describes; throws for one the world cannot build.
    std::unique_ptr<UnitDesign> readDesign(World& world) const;
    // The name the player gave the design, without the unit spec's name.
    static std::string getOwnName(const UnitDesign& design);

    static constexpr unsigned int DESIGN_FIELDS = 5;

    unsigned short unit = 0;
    std::string design[DESIGN_FIELDS];
};

} // namespace tarsune::world
