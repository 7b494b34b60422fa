/*
 * Sets the sender's tax rate, carried as a count of steps in one byte. check refuses a missing
 * player and a step count above the maximum, and apply relies on both when it fetches the player
 * and sets the rate.
 */
#include "game/World/Commands/SetTaxRate.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

SetTaxRate::SetTaxRate(unsigned int steps) : steps(static_cast<unsigned char>(steps)) {}

std::optional<std::string> SetTaxRate::check(const World& world, unsigned int sender) const {
    if (world.getPlayerManager().contains(sender) == nullptr) {
        return "the player does not exist.";
    }
    // The byte is unsigned, so only the upper bound needs a test; TAX_RATE_MAX itself is accepted.
    if (steps > Player::TAX_RATE_MAX) {
        return "tax rate " + orvek::core::toString(static_cast<unsigned int>(steps)) + " is out of range.";
    }
    return std::nullopt;
}

void SetTaxRate::apply(World& world, unsigned int sender) const {
    Player& player = world.getPlayerManager().get(sender);
    player.setTaxRate(steps);
    // A client's world announces the change itself.
    if (world.isServer()) {
        world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
    }
}

void SetTaxRate::describe(CommandFields& fields) {
    fields.u8(steps);
}

} // namespace tarsune::world
