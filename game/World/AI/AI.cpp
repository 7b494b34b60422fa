#include "game/World/AI/AI.h"

#include "game/World/AI/Agent.h"
#include "game/World/Player.h"

namespace tarsune::world::ai {

AI::AI(Player& player) : player(player) {}

AI::~AI() {
    for (Agent* agent : agents) {
        delete agent;
    }
}

void AI::addAgent(Agent* agent) {
    if (agent != nullptr) {
        agents.push_back(agent);
    }
}

void AI::process(unsigned int pass) {
    for (Agent* agent : agents) {
        if ((agent->getPass() & pass) == 0) {
            continue;
        }
        if (player.isAIControlled() || agent->isAppliedToHumans()) {
            agent->process();
        }
    }
}

} // namespace tarsune::world::ai
