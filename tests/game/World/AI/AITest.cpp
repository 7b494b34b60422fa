#include "game/World/AI/AI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AIPass.h"
#include "game/World/AI/Agent.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::ai::Agent;

// Writes its name into a shared list when it runs.
class NamedAgent : public Agent {
public:
    NamedAgent(tarsune::world::ai::AI& ai, std::vector<std::string>& runs, const std::string& name, unsigned int mask,
               bool humans)
        : Agent(ai), runs(runs), name(name) {
        pass = mask;
        appliedToHumans = humans;
    }
    void process() override { runs.push_back(name); }

private:
    std::vector<std::string>& runs;
    std::string name;
};

class AI : public tarsune::testing::MapTest {};

TEST_F(AI, AgentsRunByPassMaskAndControl) {
    loadWorlds("8 6");
    auto* player = new Player(*world, "Ada", "");
    world->getPlayerManager().add(player);
    std::vector<std::string> runs;
    auto& ai = player->getAI();
    const std::size_t own = ai.getAgents().size();
    ai.addAgent(new NamedAgent(ai, runs, "threat", tarsune::world::ai::PostPass, true));
    ai.addAgent(new NamedAgent(ai, runs, "attack", tarsune::world::ai::PostPass, false));
    ai.addAgent(new NamedAgent(ai, runs, "build", tarsune::world::ai::PrePass, false));
    ai.addAgent(new NamedAgent(ai, runs, "landscape", tarsune::world::ai::PostPass, true));
    EXPECT_EQ(ai.getAgents().size(), own + 4);
    EXPECT_EQ(&ai.getAgents()[0]->getPlayer(), player);
    EXPECT_EQ(&ai.getAgents()[0]->getWorld(), world.get());

    const struct {
        bool computer;
        unsigned int pass;
        std::vector<std::string> runs;
    } cases[] = {
        {true, tarsune::world::ai::PostPass, {"threat", "attack", "landscape"}},
        {true, tarsune::world::ai::PrePass, {"build"}},
        {false, tarsune::world::ai::PostPass, {"threat", "landscape"}},
        {false, tarsune::world::ai::PrePass, {}},
        {true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.computer) + " " + std::to_string(c.pass));
        runs.clear();
        player->setAIControlled(c.computer);
        ai.process(c.pass);
        EXPECT_EQ(runs, c.runs);
    }
}

} // namespace
