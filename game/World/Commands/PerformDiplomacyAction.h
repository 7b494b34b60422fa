#pragma once

#include <string>

#include "game/Core/Command.h"
#include "game/World/Commands/PlayerCommand.h"

namespace tarsune::world {

class DiplomacyAction;

// A diplomatic action of the sender: the action's record (its type, actor
// and receiver a byte each, then its amount, deal type and caption). The
// actor must be the sender, and the action must pass the checks of a
// client's command (DiplomacyCommandValidator).
class PerformDiplomacyAction : public PlayerCommand {
public:
    static constexpr unsigned short NUMBER = tarsune::core::Command::DIPLOMACY_ACTION;

    PerformDiplomacyAction() = default;
    explicit PerformDiplomacyAction(DiplomacyAction& action);

    std::optional<std::string> check(const World& world, unsigned int sender) const override;
    void apply(World& world, unsigned int sender) const override;
    // The actor's diplomacy may still turn the action down.
    std::optional<std::string> perform(World& world, unsigned int sender) const override;

    unsigned short getNumber() const override { return NUMBER; }

protected:
    void describe(CommandFields& fields) override;

private:
    // The actor's diplomacy performs the action; false when it turned it down.
    bool act(World& world) const;

    unsigned char type = 0;
    unsigned char actor = 0;
    unsigned char receiver = 0;
    std::string amount;
    std::string dealType;
    std::string caption;
};

} // namespace tarsune::world
