#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Clears the orders and move efficiencies that the planners of this turn
// replace, so that the unit agents after it plan from idle units. Units at
// work (landscaping and other orders with a duration) keep their orders.
class CancelOrderAgent : public Agent {
public:
    explicit CancelOrderAgent(AI& ai);
    ~CancelOrderAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
