#pragma once

#include <vector>

#include "game/World/AI/MoveAgent.h"

namespace tarsune::world::ai {

// Sends a computer faction's colonizers to the best free city sites, one
// colonizer per site; sites under threat on or beside them are left out.
// Colonizers under way are planned again every turn.
class ColonizeAgent : public MoveAgent {
public:
    explicit ColonizeAgent(AI& ai);
    ~ColonizeAgent() override;

    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateMove(const Unit& unit, const Territory& territory) const override;
    bool executeMove(Unit& unit, Territory& territory) override;
    bool isCandidate(const Unit& unit) const override;

    // The colonization priority of each target this turn by territory ID
    // (negative, lower is better), 0 elsewhere.
    const std::vector<double>& getPriorities() const { return priorities; }

private:
    std::vector<double> priorities;
};

} // namespace tarsune::world::ai
