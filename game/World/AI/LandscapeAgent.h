#pragma once

#include <vector>

#include "game/World/AI/MoveAgent.h"

namespace tarsune::world {
class Order;
}

namespace tarsune::world::ai {

// Puts formers to work: each goes to a territory of one of its player's
// cities where a landscaping order has the best priority, one former per
// territory, and formers without work walk home. Serves the automated
// formers of human players too, leaving the human's own work sites alone.
class LandscapeAgent : public MoveAgent {
public:
    // Formers at this health or below are not planned.
    static constexpr double MIN_HEALTH = 0.67;
    // The priority that marks a human's own work site.
    static constexpr double TAKEN = 1.0;

    explicit LandscapeAgent(AI& ai);
    ~LandscapeAgent() override;

    void process() override;
    void buildTargets(std::vector<Territory*>& targets) override;
    double evaluateMove(const Unit& unit, const Territory& territory) const override;
    bool executeMove(Unit& unit, Territory& territory) override;
    // Always: the candidates are chosen in process.
    bool isCandidate(const Unit& unit) const override;

    // Sends every candidate without a landscaping order home: to its home,
    // else to the nearest own city, else where it stands.
    void orderIdleFormersHome(const std::vector<Unit*>& formers);
    // When set, every former whose order or target the agent changes is
    // announced.
    void setSendUpdatesOnReorder(bool value) { sendUpdatesOnReorder = value; }
    bool isSendingUpdatesOnReorder() const { return sendUpdatesOnReorder; }
    const std::vector<double>& getPriorities() const { return priorities; }

private:
    // Sends the unit changed when announcing is on and its order or target
    // is no longer the one given.
    void announceIfChanged(Unit& unit, const Order* order, const Territory* target);

    // This turn's landscaping priority of each target by territory ID; TAKEN
    // where a human's own former works; 0 elsewhere.
    std::vector<double> priorities;
    bool sendUpdatesOnReorder;
};

} // namespace tarsune::world::ai
