/*
 * Sets the technology a player researches. The command carries the name, which check and apply
 * each look up in the world's technology manager. apply does not test the results again, so it
 * depends on a check that passed.
 */
#include "game/World/Commands/StartResearch.h"

#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

StartResearch::StartResearch(const Technology& technology) : technology(technology.getName()) {}

std::optional<std::string> StartResearch::check(const World& world, unsigned int sender) const {
    const Player* player = world.getPlayerManager().contains(sender);
    if (player == nullptr) {
        return "the player does not exist.";
    }
    Technology* chosen = world.getTechnologyManager().contains(technology);
    if (chosen == nullptr) {
        return "Technology \"" + technology + "\" does not exist.";
    }
    // The owned technologies are searched for the pointer the manager returned, not for the name,
    // so the lookup and its null test must come first.
    if (player->getTechnologies().count(chosen) != 0) {
        return "the player already owns \"" + technology + "\".";
    }
    return std::nullopt;
}

void StartResearch::apply(World& world, unsigned int sender) const {
    Player& player = world.getPlayerManager().get(sender);
    player.setResearchingTechnology(world.getTechnologyManager().contains(technology));
    // Sent after the change, so that whoever handles the message finds the new research in the
    // player.
    world.sendMessage(WorldMessage::PLAYER_CHANGED, &player);
}

void StartResearch::describe(CommandFields& fields) {
    fields.text(technology);
}

} // namespace tarsune::world
