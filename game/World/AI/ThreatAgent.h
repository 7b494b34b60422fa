#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// What the player knows of hostile and neutral power on and around every territory: the threat field that routes and the other agents read.
class ThreatAgent : public Agent {
public:
    explicit ThreatAgent(AI& ai);
    ~ThreatAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
