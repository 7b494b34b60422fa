#pragma once

#include <vector>

namespace tarsune::world {
class Player;
}

namespace tarsune::world::ai {

class Agent;

// A player's computer controller: its agents in run order. Every player has
// one; only the server's turn engine runs it.
class AI {
public:
    explicit AI(Player& player);
    // Deletes the agents in run order.
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    Player& getPlayer() const { return player; }
    const std::vector<Agent*>& getAgents() const { return agents; }
    // Appends an agent to the run order; the AI owns it from now on.
    void addAgent(Agent* agent);

    // Runs, in run order, every agent whose mask shares a bit with the pass,
    // when the player is computer-controlled or the agent is applied to
    // humans; the player's control is read anew for each agent.
    void process(unsigned int pass);

private:
    std::vector<Agent*> agents;
    Player& player;
};

} // namespace tarsune::world::ai
