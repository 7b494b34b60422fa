/*
 * Checks how a player's AI stores its agents and decides which of them run on a given pass. One
 * test appends agents that record their names, calls process() with several masks and control
 * settings, and compares the recorded names with the expected ones. The other pins down the
 * sequence a new player starts with and checks that the direct getters return the very objects
 * found at known positions in it. Both load a world and add the player to its manager before
 * touching the AI.
 */
#include "game/World/AI/AI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AIPass.h"
#include "game/World/AI/Agent.h"
#include "game/World/AI/AllocationAgent.h"
#include "game/World/AI/AttackAgent.h"
#include "game/World/AI/BuildAgent.h"
#include "game/World/AI/CancelOrderAgent.h"
#include "game/World/AI/ColonizeAgent.h"
#include "game/World/AI/DefendAgent.h"
#include "game/World/AI/DiplomacyAgent.h"
#include "game/World/AI/DropAgent.h"
#include "game/World/AI/ExploreAgent.h"
#include "game/World/AI/LandscapeAgent.h"
#include "game/World/AI/NukeAgent.h"
#include "game/World/AI/ResearchAgent.h"
#include "game/World/AI/RetreatAgent.h"
#include "game/World/AI/RoamAgent.h"
#include "game/World/AI/ScanAgent.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::ai::Agent;

// Writes its name into a shared list when it runs.
class NamedAgent : public Agent {
public:
    // The list is held by reference and is a local of the test, so process() must not be called on
    // this agent once that local is gone.
    NamedAgent(tarsune::world::ai::AI& ai, std::vector<std::string>& runs, const std::string& name, unsigned int mask,
               bool humans)
        : Agent(ai), runs(runs), name(name) {
        // Both fields are inherited, so they cannot go into the initializer list and are assigned
        // in the body.
        pass = mask;
        appliedToHumans = humans;
    }
    void process() override { runs.push_back(name); }

private:
    std::vector<std::string>& runs;
    std::string name;
};

// The fixture has the same short name as the class under test, which is why that class is written
// fully qualified in this file.
class AI : public tarsune::testing::MapTest {};

TEST_F(AI, AgentsRunByPassMaskAndControl) {
    loadWorlds("8 6");
    auto* player = new Player(*world, "Ada", "");
    world->getPlayerManager().add(player);
    std::vector<std::string> runs;
    auto& ai = player->getAI();
    // A new player already has agents, so the count below is relative: 17 at the start gives 21
    // after the four additions. The player's own agents never write to the list, so only the added
    // ones show up in it.
    const std::size_t own = ai.getAgents().size();
    ai.addAgent(new NamedAgent(ai, runs, "threat", tarsune::world::ai::PostPass, true));
    ai.addAgent(new NamedAgent(ai, runs, "attack", tarsune::world::ai::PostPass, false));
    ai.addAgent(new NamedAgent(ai, runs, "build", tarsune::world::ai::PrePass, false));
    ai.addAgent(new NamedAgent(ai, runs, "landscape", tarsune::world::ai::PostPass, true));
    EXPECT_EQ(ai.getAgents().size(), own + 4);
    EXPECT_EQ(&ai.getAgents()[0]->getPlayer(), player);
    EXPECT_EQ(&ai.getAgents()[0]->getWorld(), world.get());

    // A row lists the names in insertion order. For a player not under computer control, PostPass
    // drops "attack", whose human flag is false, and keeps "threat" and "landscape". PrePass then
    // runs none of the four, since "build" is not for humans either. A mask of 0 shares no bit
    // with an agent's pass, so nothing runs even for a computer player.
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
        // The agents only append, so names from the previous row would otherwise be compared
        // again.
        runs.clear();
        player->setAIControlled(c.computer);
        ai.process(c.pass);
        EXPECT_EQ(runs, c.runs);
    }
}

// The seventeen agents in run order, with their passes and whether they serve
// human players; the direct getters name the same objects as the sequence.
TEST_F(AI, CreatesTheSeventeenAgentsInRunOrder) {
    using namespace tarsune::world::ai;
    loadWorlds("8 6");
    auto* player = new Player(*world, "Ada", "");
    world->getPlayerManager().add(player);
    const auto& agents = player->getAI().getAgents();
    // This has to stop the test on a mismatch: the loop below runs to agents.size() and would read
    // past the 17 rows if there were more agents.
    ASSERT_EQ(agents.size(), 17u);
    const struct {
        // A lambda without captures converts to this plain function pointer, which lets each row
        // carry its own dynamic_cast check.
        bool (*is)(const Agent*);
        unsigned int pass;
        bool humans;
    } rows[] = {
        {[](const Agent* a) { return dynamic_cast<const ThreatAgent*>(a) != nullptr; }, PostPass, true},
        {[](const Agent* a) { return dynamic_cast<const StrategyAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const CancelOrderAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const ScanAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const NukeAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const ColonizeAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const LandscapeAgent*>(a) != nullptr; }, PostPass, true},
        {[](const Agent* a) { return dynamic_cast<const RetreatAgent*>(a) != nullptr; }, PostPass, true},
        {[](const Agent* a) { return dynamic_cast<const DefendAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const AttackAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const ExploreAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const RoamAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const DropAgent*>(a) != nullptr; }, PostPass, false},
        {[](const Agent* a) { return dynamic_cast<const AllocationAgent*>(a) != nullptr; }, PrePass, false},
        {[](const Agent* a) { return dynamic_cast<const BuildAgent*>(a) != nullptr; }, PrePass, false},
        {[](const Agent* a) { return dynamic_cast<const ResearchAgent*>(a) != nullptr; }, PrePass, false},
        {[](const Agent* a) { return dynamic_cast<const DiplomacyAgent*>(a) != nullptr; }, PostPass, false},
    };
    for (std::size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i].is(agents[i]));
        EXPECT_EQ(agents[i]->getPass(), rows[i].pass);
        EXPECT_EQ(agents[i]->isAppliedToHumans(), rows[i].humans);
    }
    const auto& ai = player->getAI();
    // Casting to the base type makes this a comparison of object identity. The indices are
    // positions in the table above, so inserting an agent in the middle shifts both the rows and
    // these numbers.
    EXPECT_EQ(static_cast<Agent*>(&ai.getThreatAgent()), agents[0]);
    EXPECT_EQ(static_cast<Agent*>(&ai.getStrategyAgent()), agents[1]);
    EXPECT_EQ(static_cast<Agent*>(&ai.getLandscapeAgent()), agents[6]);
    EXPECT_EQ(static_cast<Agent*>(&ai.getRetreatAgent()), agents[7]);
    EXPECT_EQ(static_cast<Agent*>(&ai.getBuildAgent()), agents[14]);
    EXPECT_EQ(static_cast<Agent*>(&ai.getDiplomacyAgent()), agents[16]);
}

} // namespace
