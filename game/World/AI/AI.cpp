/*
 * Builds a player's agents, keeps them in one list and runs those that a pass selects. The order
 * of the addAgent calls is the run order. The named fields point at agents that are also in the
 * list, which alone decides what is run and deleted.
 */
#include "game/World/AI/AI.h"

#include "game/World/AI/Agent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/AI/CancelOrderAgent.h"
#include "game/World/AI/ScanAgent.h"
#include "game/World/AI/NukeAgent.h"
#include "game/World/AI/ColonizeAgent.h"
#include "game/World/AI/LandscapeAgent.h"
#include "game/World/AI/RetreatAgent.h"
#include "game/World/AI/DefendAgent.h"
#include "game/World/AI/AttackAgent.h"
#include "game/World/AI/ExploreAgent.h"
#include "game/World/AI/RoamAgent.h"
#include "game/World/AI/DropAgent.h"
#include "game/World/AI/AllocationAgent.h"
#include "game/World/AI/BuildAgent.h"
#include "game/World/AI/ResearchAgent.h"
#include "game/World/AI/DiplomacyAgent.h"
#include "game/World/Player.h"

namespace tarsune::world::ai {

AI::AI(Player& player)
    : buildAgent(nullptr), diplomacyAgent(nullptr), player(player), retreatAgent(nullptr), strategyAgent(nullptr),
      landscapeAgent(nullptr), threatAgent(nullptr) {
    // The field is set before the next agent is built, because getThreatAgent dereferences it and
    // would otherwise hand a later constructor a null reference.
    threatAgent = new ThreatAgent(*this);
    addAgent(threatAgent);
    strategyAgent = new StrategyAgent(*this);
    addAgent(strategyAgent);
    addAgent(new CancelOrderAgent(*this));
    addAgent(new ScanAgent(*this));
    addAgent(new NukeAgent(*this));
    addAgent(new ColonizeAgent(*this));
    landscapeAgent = new LandscapeAgent(*this);
    addAgent(landscapeAgent);
    retreatAgent = new RetreatAgent(*this);
    addAgent(retreatAgent);
    addAgent(new DefendAgent(*this));
    addAgent(new AttackAgent(*this));
    addAgent(new ExploreAgent(*this));
    addAgent(new RoamAgent(*this));
    addAgent(new DropAgent(*this));
    addAgent(new AllocationAgent(*this));
    buildAgent = new BuildAgent(*this);
    addAgent(buildAgent);
    addAgent(new ResearchAgent(*this));
    diplomacyAgent = new DiplomacyAgent(*this);
    addAgent(diplomacyAgent);
}

AI::~AI() {
    // Only the list is deleted from: the named fields point at the same objects, and deleting
    // through them too would free an agent twice.
    for (Agent* agent : agents) {
        delete agent;
    }
}

void AI::addAgent(Agent* agent) {
    // Null is ignored, so process and the destructor can use each entry unchecked.
    if (agent != nullptr) {
        agents.push_back(agent);
    }
}

void AI::process(unsigned int pass) {
    for (Agent* agent : agents) {
        // An agent with mask 1 is skipped in pass 2, as 1 & 2 is 0; mask 3 would run in both.
        if ((agent->getPass() & pass) == 0) {
            continue;
        }
        if (player.isAIControlled() || agent->isAppliedToHumans()) {
            agent->process();
        }
    }
}

} // namespace tarsune::world::ai
