#pragma once

#include <vector>

#include "game/World/AI/MoveAgent.h"

namespace tarsune::world::ai {

// Sends healthy idle military units to the edge of the known map: to ruins
// and to explored tiles beside unexplored ones, nearer the player's forces
// first. At most three targets a turn, one unit each.
class ExploreAgent : public MoveAgent {
public:
    static constexpr std::size_t MAX_TARGETS = 3;
    // The farthest a unit goes exploring, in tiles.
    static constexpr unsigned int MAX_DISTANCE = 16;
    // The value of a ruin on a target.
    static constexpr double RUIN_VALUE = -100.0;

    explicit ExploreAgent(AI& ai);
    ~ExploreAgent() override;

    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateMove(const Unit& unit, const Territory& territory) const override;
    bool executeMove(Unit& unit, Territory& territory) override;
    // Health above 0.75 and no order.
    bool isCandidate(const Unit& unit) const override;

    const std::vector<Unit*>& getUnits() const { return units; }
    const std::vector<double>& getExplorationValues() const { return explorationValues; }

private:
    // The player's military units of the current run.
    std::vector<Unit*> units;
    // This turn's targets' values by territory ID, 0 elsewhere.
    std::vector<double> explorationValues;
};

} // namespace tarsune::world::ai
