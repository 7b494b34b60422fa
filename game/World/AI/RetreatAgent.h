#pragma once

#include <vector>

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::world::ai {

struct Threat;

// Pulls badly damaged units, and civilians and transports with hostile power
// within two tiles, back to the nearest city of their side. Serves the
// automated units of human players too.
class RetreatAgent : public Agent {
public:
    // Units below this health retreat.
    static constexpr double MIN_HEALTH = 0.33;

    explicit RetreatAgent(AI& ai);
    ~RetreatAgent() override;

    void process() override;
    // The retreat test and order for one unit.
    void processUnit(Unit& unit);

private:
    // The threat field of the player's threat agent.
    const std::vector<Threat>* threatField;
};

} // namespace tarsune::world::ai
