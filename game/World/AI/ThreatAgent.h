#pragma once

#include <vector>

#include "game/World/AI/Agent.h"
#include "game/World/AI/Threat.h"

namespace tarsune::world::ai {

// What the player knows of hostile and neutral power on and around every territory: the threat field that routes and the other agents read.
class ThreatAgent : public Agent {
public:
    explicit ThreatAgent(AI& ai);
    ~ThreatAgent() override;

    void process() override;

    // The threat records by territory ID.
    std::vector<Threat>& getThreatField() { return threatField; }
    const std::vector<Threat>& getThreatField() const { return threatField; }

private:
    std::vector<Threat> threatField;
};

} // namespace tarsune::world::ai
