#pragma once

#include <vector>

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class Operation;
class Territory;
} // namespace tarsune::world

namespace tarsune::world::ai {

// The operations' twin of the move planner: the player's operations are
// scored against target territories and deployed greedily, best first.
class DeployAgent : public Agent {
public:
    explicit DeployAgent(AI& ai);
    ~DeployAgent() override;

    // The default run: the player's candidate operations in ID order, the
    // targets, then the assignment; nothing when no operation takes part.
    void process() override;

    virtual void buildTargets(std::vector<Territory*>& targets) = 0;
    virtual double evaluateDeploy(const Operation& operation, const Territory& territory) const = 0;
    // Gives the operation its order for the territory; true when the
    // territory takes no further operation.
    virtual bool executeDeploy(Operation& operation, Territory& territory) = 0;
    virtual bool isCandidate(const Operation& operation) const = 0;

    // The same greedy assignment as the move planner's, without asking
    // isCandidate (the caller has filtered) and without move efficiencies.
    void orderDeploys(const std::vector<Operation*>& operations, const std::vector<Territory*>& targets);
    unsigned int getMaxTargetCount() const;
};

} // namespace tarsune::world::ai
