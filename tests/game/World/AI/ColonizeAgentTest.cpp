/*
 * Checks how the agent turns territories into city sites and sends colonizers to them.
 * buildTargets fills a priority table indexed by territory ID, evaluateMove weighs a site's entry
 * against its distance, and orderMoves hands out the orders; process is the entry point for a
 * whole turn. Scores are negative for worthwhile sites, so the lowest one wins and 0 means no
 * site. The cases that involve threats or distances run the threat agent first, once the units are
 * on the map.
 */
#include "game/World/AI/ColonizeAgent.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "tests/game/World/AI/AgentTesting.h"

namespace {

using tarsune::world::Order;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::ai::ColonizeAgent;

class ColonizeAgentTest : public tarsune::testing::AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        loadMoveWorld();
        // The trooper cases below count the human player's units as hostile, so the war has to be
        // declared before any threat is computed.
        enterWar(*computer, *human);
    }

    void runThreat(Player& player) { player.getAI().getThreatAgent().process(); }

    // The sites offered this turn.
    static std::set<const Territory*> offered(const ColonizeAgent& agent, const tarsune::world::World& world) {
        std::set<const Territory*> sites;
        for (const Territory* territory : world.getTerritoryManager().getItems()) {
            // A refused territory holds 0, so a negative entry is what marks a site as offered.
            if (territory != nullptr && agent.getPriorities()[territory->getID()] < 0.0) {
                sites.insert(territory);
            }
        }
        return sites;
    }
};

TEST_F(ColonizeAgentTest, SitesUnderThreatOrWithoutRoomAreNotOffered) {
    Unit& pioneer = addUnit("Pioneer", 6, 8, *computer);
    addUnit("Trooper", 14, 8, *human);
    addCity(6, 4, *third);
    runThreat(*computer);
    ColonizeAgent agent(computer->getAI());
    std::vector<Territory*> targets;
    agent.buildTargets(targets);
    const std::set<const Territory*> sites = offered(agent, *world);
    // The table and the target list must agree in number: a target with a 0 entry, or a negative
    // entry left out of the list, would make the sizes differ.
    EXPECT_EQ(sites.size(), targets.size());
    const struct {
        const char* name;
        int x;
        int y;
        bool offered;
    } cases[] = {
        {"free land", 6, 12, true},
        {"where the pioneer stands", 6, 8, true},
        {"the hostile unit's tile", 14, 8, false},
        {"beside the hostile unit", 13, 8, false},
        {"two tiles from the hostile unit", 12, 8, true},
        {"another player's city", 6, 4, false},
        {"beside that city", 6, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sites.count(&at(c.x, c.y)), c.offered ? 1u : 0u);
        // An offered site carries its colonization priority unchanged, as distance enters only
        // later, in evaluateMove.
        EXPECT_EQ(agent.getPriorities()[at(c.x, c.y).getID()],
                  c.offered ? at(c.x, c.y).getColonizationPriority() : 0.0);
    }
    (void)pioneer;
}

TEST_F(ColonizeAgentTest, DistanceCountsLessThanForOtherMoves) {
    Unit& pioneer = addUnit("Pioneer", 6, 8, *computer);
    runThreat(*computer);
    ColonizeAgent agent(computer->getAI());
    std::vector<Territory*> targets;
    agent.buildTargets(targets);
    ASSERT_FALSE(targets.empty());
    // Each site's priority over the turns to reach it plus three, the best
    // of them taken.
    const Territory* best = nullptr;
    // Starting at 0 with a strict comparison means that unreachable sites, which score 0, can't
    // become the best, and that the earlier of two equal sites is kept.
    double bestScore = 0.0;
    for (Territory* site : targets) {
        const int distance = computer->getPathfinder().getEstimatedDistance(at(6, 8), *site, &pioneer);
        // A negative distance means the site can't be reached. Otherwise a priority of -10 at
        // distance 2 gives -10 / (2 + 3) = -2, and at distance 7 it gives -1, so the nearer site
        // wins.
        const double expected =
            distance < 0 ? 0.0 : agent.getPriorities()[site->getID()] / (std::ceil(distance / 1.0) + 3.0);
        EXPECT_DOUBLE_EQ(agent.evaluateMove(pioneer, *site), expected) << site->getCoordinatesString();
        if (expected < bestScore) {
            bestScore = expected;
            best = site;
        }
    }
    ASSERT_NE(best, nullptr);
    agent.orderMoves({&pioneer}, targets);
    EXPECT_EQ(pioneer.getOrderName(), Order::BUILD_CITY);
    EXPECT_EQ(pioneer.getTarget(), best);
}

TEST_F(ColonizeAgentTest, OneColonizerPerSiteAndThoseUnderWayArePlannedAgain) {
    Unit& first = addUnit("Pioneer", 6, 8, *computer);
    // Both pioneers share a tile and so rate the sites alike; they end up with different targets
    // only if a site already taken is withheld from the second.
    Unit& second = addUnit("Pioneer", 6, 8, *computer);
    // Under way to a site that is now beside an enemy.
    Unit& underway = addUnit("Pioneer", 12, 10, *computer);
    underway.setOrderByName(Order::BUILD_CITY, true);
    // This site is one tile from the trooper placed next, so it is no longer offered and the
    // pioneer must be given another one.
    underway.setTarget(&at(14, 10), true);
    addUnit("Trooper", 15, 10, *human);
    // Busy with other work: left alone.
    Unit& busy = addUnit("Pioneer", 3, 3, *computer);
    busy.setOrderByName(Order::MOVE, true);
    busy.setTarget(&at(3, 5), true);
    runThreat(*computer);
    ColonizeAgent agent(computer->getAI());
    agent.process();
    for (Unit* unit : {&first, &second, &underway}) {
        EXPECT_EQ(unit->getOrderName(), Order::BUILD_CITY);
        ASSERT_NE(unit->getTarget(), nullptr);
        EXPECT_LT(agent.getPriorities()[unit->getTarget()->getID()], 0.0);
    }
    EXPECT_NE(first.getTarget(), second.getTarget());
    EXPECT_NE(underway.getTarget(), &at(14, 10));
    EXPECT_EQ(busy.getOrderName(), Order::MOVE);
    EXPECT_EQ(busy.getTarget(), &at(3, 5));
}

TEST_F(ColonizeAgentTest, NativesNeverColonize) {
    auto* natives = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    natives->setAIControlled(true);
    // With the computer player's explored map, the natives' lack of orders can't be put down to
    // unexplored land.
    natives->setExploredTerritoriesByID(computer->getExploredTerritoriesByID());
    Unit& pioneer = addUnit("Pioneer", 6, 8, *natives);
    ColonizeAgent agent(natives->getAI());
    agent.process();
    EXPECT_EQ(pioneer.getOrder(), nullptr);
    // An empty table shows that process stopped before rating any territory, not that it found no
    // suitable site.
    EXPECT_TRUE(agent.getPriorities().empty());
}

} // namespace
