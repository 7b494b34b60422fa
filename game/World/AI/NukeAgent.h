#pragma once

#include <vector>

#include "game/World/AI/DeployAgent.h"

namespace tarsune::world::ai {

struct Threat;

// Deploys every operation with strike power against the territories where
// the threat field shows hostile power, most efficient strikes first. A
// planned strike lowers the hostile power it expects to leave on its target,
// so that a target it clears takes no further strike in the same run.
class NukeAgent : public DeployAgent {
public:
    // The lowest efficiency worth a strike.
    static constexpr double MIN_EFFICIENCY = 0.25;

    explicit NukeAgent(AI& ai);
    ~NukeAgent() override;

    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateDeploy(const Operation& operation, const Territory& territory) const override;
    bool executeDeploy(Operation& operation, Territory& territory) override;
    // Power above 0 without a target.
    bool isCandidate(const Operation& operation) const override;

private:
    // The threat field of the player's threat agent.
    std::vector<Threat>* threatField;
};

} // namespace tarsune::world::ai
