/*
 * Picks the player's next technology by weighing each researchable one with the strategy weights
 * and the time it would still take. The weights are those left by the strategy agent's last run,
 * so that agent has to run first for them to be current. The score modifier draws a random part
 * per technology, so close rivals can swap places from one run to the next.
 */
#include "game/World/AI/ResearchAgent.h"

#include <iostream>
#include <utility>
#include <vector>

#include "game/World/AI/AI.h"
#include "game/World/AI/AIPass.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/Player.h"
#include "game/World/Technology.h"
#include "game/World/World.h"

namespace tarsune::world::ai {

ResearchAgent::ResearchAgent(AI& ai) : Agent(ai) {
    pass = PrePass;
}

ResearchAgent::~ResearchAgent() = default;

void ResearchAgent::process() {
    if (player.isNative()) {
        return;
    }
    const double rate = player.getResearchPerTurn(true);
    // Without research income the present choice is left as it is.
    if (rate == 0.0) {
        return;
    }
    const double stock = player.getResearch();
    const std::map<std::string, double>& strategies = player.getAI().getStrategyAgent().getStrategies();
    std::vector<std::pair<double, Technology*>> values;
    for (Technology* technology : player.getResearchableTechnologies()) {
        const double score = technology->getScore(strategies);
        const unsigned int tier = technology->getTotalTier();
        const double cost = technology->getCost(&world.getParameters(), &player);
        // Stock counts against the cost: cost 100, stock 40 and rate 5 leave 12 turns, which
        // halves the value.
        const double value =
            score * StrategyAgent::getScoreModifier(cost - stock, rate, static_cast<double>(tier));
        values.emplace_back(value, technology);
        if (player.isHumanControlled()) {
            std::cout << "ResearchAgent: " << technology->getName() << " " << value << " " << tier << std::endl;
        }
    }
    if (values.empty()) {
        return;
    }
    // The first of the highest values wins, so an empty strategy map (every
    // value 0) takes the first researchable technology.
    const std::pair<double, Technology*>* chosen = &values.front();
    // The pointer refers into the vector, which must not grow from here on.
    for (const auto& entry : values) {
        if (entry.first > chosen->first) {
            chosen = &entry;
        }
    }
    player.setResearchingTechnology(chosen->second);
}

} // namespace tarsune::world::ai
