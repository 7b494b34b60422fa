#pragma once

#include <vector>

namespace tarsune::world {
class Player;
}

namespace tarsune::world::ai {

class Agent;
class BuildAgent;
class DiplomacyAgent;
class LandscapeAgent;
class RetreatAgent;
class StrategyAgent;
class ThreatAgent;

// A player's computer controller: its seventeen agents in run order. Every
// player has one; only the server's turn engine runs it. The client uses only
// the threat agent of its controlled player.
class AI {
public:
    // Creates the agents in run order, the threat agent first, since the
    // agents that read the threat field take it when they are built.
    explicit AI(Player& player);
    // Deletes the agents in run order.
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    Player& getPlayer() const { return player; }
    const std::vector<Agent*>& getAgents() const { return agents; }
    BuildAgent& getBuildAgent() const { return *buildAgent; }
    DiplomacyAgent& getDiplomacyAgent() const { return *diplomacyAgent; }
    LandscapeAgent& getLandscapeAgent() const { return *landscapeAgent; }
    RetreatAgent& getRetreatAgent() const { return *retreatAgent; }
    StrategyAgent& getStrategyAgent() const { return *strategyAgent; }
    ThreatAgent& getThreatAgent() const { return *threatAgent; }
    // Appends an agent to the run order; the AI owns it from now on.
    void addAgent(Agent* agent);

    // Runs, in run order, every agent whose mask shares a bit with the pass,
    // when the player is computer-controlled or the agent is applied to
    // humans; the player's control is read anew for each agent.
    void process(unsigned int pass);

private:
    std::vector<Agent*> agents;
    BuildAgent* buildAgent;
    DiplomacyAgent* diplomacyAgent;
    Player& player;
    RetreatAgent* retreatAgent;
    StrategyAgent* strategyAgent;
    LandscapeAgent* landscapeAgent;
    ThreatAgent* threatAgent;
};

} // namespace tarsune::world::ai
