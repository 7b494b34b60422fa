#pragma once

#include <set>
#include <vector>

#include "game/World/AI/MoveAgent.h"
#include "game/World/Territory.h"

namespace tarsune::world::ai {

// Sends military units against enemy cities and enemy units. Each target
// draws the attacking power its defence calls for; up to three enemy cities
// near the army's centre are focused and draw five times as much. After
// planning, attacks that would meet overwhelming force close by are
// withdrawn. Native units with a home attack only within their leash, one
// unit per target.
class AttackAgent : public MoveAgent {
public:
    // The attacking power sent to a territory this turn and the power wanted.
    struct Allocation {
        double allocatedPower = 0.0;
        double requiredPower = 0.0;
    };

    // Focused cities draw this multiple of their required power.
    static const double FOCUSED_POWER_FACTOR;
    // At most this many cities are focused.
    static const unsigned int FOCUSED_TARGET_COUNT_MAX;

    explicit AttackAgent(AI& ai);
    ~AttackAgent() override;

    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateMove(const Unit& unit, const Territory& territory) const override;
    bool executeMove(Unit& unit, Territory& territory) override;
    bool isCandidate(const Unit& unit) const override;

    // Up to three enemy cities the player has explored, nearest to the
    // power-weighted centre of the candidates first.
    void buildFocusedTargets(const std::vector<Unit*>& units);
    // Gives the previous order back to units whose attack is short of power
    // and would likely fail at close range.
    void cancelMovesAgainstOverwhelmingForce(const std::vector<Unit*>& units);

    const std::vector<Allocation>& getAllocations() const { return allocations; }
    const Territory::Set& getFocusedTargets() const { return focusedTargets; }

private:
    std::vector<Allocation> allocations;
    // Ordered by territory ID.
    Territory::Set focusedTargets;
};

} // namespace tarsune::world::ai
