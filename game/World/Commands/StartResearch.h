#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class Technology;

// The technology the sender researches, by name: one the world knows and
// the player does not own yet. The player is announced, so that every
// client's record of the player follows.
class StartResearch : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::START_RESEARCH;

    StartResearch() = default;
    explicit StartResearch(const Technology& technology);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    std::string technology;
};

} // namespace tarsune::world
