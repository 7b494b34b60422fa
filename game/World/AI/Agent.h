#pragma once

namespace tarsune::world {
class Player;
class World;
} // namespace tarsune::world

namespace tarsune::world::ai {

class AI;

// One planner of a computer player for one concern. It runs in the passes its
// mask holds, for a computer-controlled player, or for any player when it is
// applied to humans.
class Agent {
public:
    explicit Agent(AI& ai);
    virtual ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // One run of the agent for its player.
    virtual void process() = 0;

    unsigned int getPass() const { return pass; }
    bool isAppliedToHumans() const { return appliedToHumans; }
    Player& getPlayer() const { return player; }
    World& getWorld() const { return world; }

protected:
    bool appliedToHumans;
    unsigned int pass;
    Player& player;
    World& world;
};

} // namespace tarsune::world::ai
