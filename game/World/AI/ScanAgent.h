#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Deploys scanning operations over the territories worth seeing.
class ScanAgent : public Agent {
public:
    explicit ScanAgent(AI& ai);
    ~ScanAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
