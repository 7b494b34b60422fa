#pragma once

#include <vector>

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class Territory;
class Unit;
} // namespace tarsune::world

namespace tarsune::world::ai {

// The shape of most unit planning: every candidate unit is scored against
// every target territory and the most wanted pairs are ordered first, greedily.
// Only negative scores are wanted; the lower, the more. A target keeps taking
// units until carrying out a move reports it full.
class MoveAgent : public Agent {
public:
    explicit MoveAgent(AI& ai);
    ~MoveAgent() override;

    // Appends the target territories of this agent to the (empty) list.
    virtual void buildTargets(std::vector<Territory*>& targets) = 0;
    // The score of sending the unit to the territory.
    virtual double evaluateMove(const Unit& unit, const Territory& territory) const = 0;
    // Gives the unit its order for the territory; true when the territory
    // takes no further unit.
    virtual bool executeMove(Unit& unit, Territory& territory) = 0;
    // Whether the unit takes part in this agent's planning.
    virtual bool isCandidate(const Unit& unit) const = 0;

    // Assigns each candidate at most once, best scores first (ties by
    // candidate, then target index), and stores each assigned unit's score as
    // its move efficiency, never below -100.
    void orderMoves(const std::vector<Unit*>& units, const std::vector<Territory*>& targets);
    // The size of the territory table: one more than the highest territory ID.
    unsigned int getMaxTargetCount() const;
};

} // namespace tarsune::world::ai
