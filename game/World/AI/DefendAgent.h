#pragma once

#include <cstdint>
#include <vector>

#include "game/World/AI/MoveAgent.h"
#include "game/World/AI/Threat.h"

namespace tarsune::world::ai {

// Garrisons the player's cities, and the sites its colonizers are about to
// found cities on, with enough military units to match the threat around
// them. Idle units standing on a defended territory are assigned to it
// first; only what is still missing is planned from farther away. The first
// defender of a territory holds it, further ones move there.
class DefendAgent : public MoveAgent {
public:
    // The defence wanted and sent per territory this turn.
    struct Allocation {
        double allocatedPower = 0.0;
        double requiredPower = 0.0;
        std::uint32_t requiredCount = 0;
        std::uint32_t allocatedCount = 0;

        bool isComplete() const { return allocatedPower >= requiredPower && allocatedCount >= requiredCount; }
    };

    explicit DefendAgent(AI& ai);
    ~DefendAgent() override;

    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateMove(const Unit& unit, const Territory& territory) const override;
    bool executeMove(Unit& unit, Territory& territory) override;
    bool isCandidate(const Unit& unit) const override;

    // Computes the territory's allocation, assigns the idle units already on
    // it and adds it to the targets while it is still short.
    void setAllocation(Territory& territory, std::vector<Territory*>& targets);

    const std::vector<Allocation>& getAllocations() const { return allocations; }

private:
    std::vector<Allocation> allocations;
    // The threat field of the player's threat agent, read only.
    const std::vector<Threat>* threats;
};

} // namespace tarsune::world::ai
