#pragma once

#include <vector>

#include "game/World/AI/DeployAgent.h"

namespace tarsune::world::ai {

// Deploys satellites: deep into unexplored land while the player has no
// strike operation, over enemy cities out of sight once it has one, so that
// the strikes find their targets. One satellite per target.
class ScanAgent : public DeployAgent {
public:
    explicit ScanAgent(AI& ai);
    ~ScanAgent() override;

    // Decides the mode, then runs the deploy planning.
    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateDeploy(const Operation& operation, const Territory& territory) const override;
    bool executeDeploy(Operation& operation, Territory& territory) override;
    // A satellite.
    bool isCandidate(const Operation& operation) const override;

    bool isSearchingUnexplored() const { return searchUnexplored; }
    const std::vector<double>& getScanValues() const { return scanValues; }

private:
    // This run: the player owns no offensive hitter.
    bool searchUnexplored;
    // This turn's targets' values by territory ID; 0 elsewhere and after a
    // deployment.
    std::vector<double> scanValues;
};

} // namespace tarsune::world::ai
