#pragma once

#include "game/World/AI/Agent.h"

namespace tarsune::world::ai {

// Sends colonizers to the best free sites and founds cities there.
class ColonizeAgent : public Agent {
public:
    explicit ColonizeAgent(AI& ai);
    ~ColonizeAgent() override;

    void process() override;
};

} // namespace tarsune::world::ai
