#pragma once

#include <vector>

#include "game/World/AI/Agent.h"
#include "game/World/AI/Threat.h"

namespace tarsune::world {
class Unit;
} // namespace tarsune::world

namespace tarsune::world::ai {

// What the player knows of hostile and neutral power on and around every
// territory: the threat field that routes and the other agents read. Applied
// to humans, since the agents of automated units read it too.
class ThreatAgent : public Agent {
public:
    explicit ThreatAgent(AI& ai);
    ~ThreatAgent() override;

    // Rebuilds the field in place from zero: one record per territory of the
    // world, values only on the player's explored territories (a human player
    // counts only what it sights now).
    void process() override;

    // The field, indexed by territory ID. The object lives as long as the
    // agent, so a reference taken once stays valid across rebuilds; other
    // agents of the same player may lower values until the next rebuild.
    std::vector<Threat>& getThreatField() { return threatField; }
    const std::vector<Threat>& getThreatField() const { return threatField; }

    // Whether the unit counts as hostile to the player: not destroyed, of an
    // enemy, and either not native, or of a native player aggressive toward
    // the player, or without a home.
    bool isHostile(const Unit& unit) const;
    // Whether the unit counts as neutral power: not destroyed, of another
    // player that is neither enemy, nor ally, nor native.
    bool isNeutral(const Unit& unit) const;

private:
    std::vector<Threat> threatField;
    // The rebuild's marks by territory ID and the tiles that hold power,
    // kept for their memory.
    std::vector<char> explored;
    std::vector<char> holdsPower;
    std::vector<unsigned int> sources;
};

} // namespace tarsune::world::ai
