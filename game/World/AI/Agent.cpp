/*
 * Starts an agent in the post-pass and for computer players only; derived constructors may change
 * both.
 */
#include "game/World/AI/Agent.h"

#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/Player.h"

namespace tarsune::world::ai {

Agent::Agent(AI& ai) : appliedToHumans(false), pass(PostPass), player(ai.getPlayer()), world(player.getWorld()) {}

Agent::~Agent() = default;

} // namespace tarsune::world::ai
