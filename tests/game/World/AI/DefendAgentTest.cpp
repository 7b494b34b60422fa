#include "game/World/AI/DefendAgent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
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
using tarsune::world::ai::DefendAgent;

class DefendAgentTest : public tarsune::testing::AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        loadMoveWorld();
        enterWar(*computer, *human);
    }

    // Fills the threat field the defend agent reads, as the pass does first.
    void runThreat(Player& player) { player.getAI().getThreatAgent().process(); }
};

TEST_F(DefendAgentTest, WithoutMilitaryUnitsNothingIsRebuilt) {
    addCity(8, 8, *computer);
    addUnit("Pioneer", 8, 8, *computer);
    DefendAgent agent(computer->getAI());
    agent.process();
    EXPECT_TRUE(agent.getAllocations().empty());
}

TEST_F(DefendAgentTest, UnitsInTheCityHoldItFirstTheRestMoveIn) {
    tarsune::world::City& city = addCity(8, 8, *computer);
    Territory& here = *city.getTerritory();
    const unsigned int wanted = city.getRecommendedDefenderCount();
    // One unit more than the city wants stands in it, another far away.
    std::vector<Unit*> inside;
    for (unsigned int i = 0; i <= wanted; ++i) {
        inside.push_back(&addUnit("Trooper", 8, 8, *computer));
    }
    Unit& far = addUnit("Trooper", 16, 8, *computer);
    runThreat(*computer);
    DefendAgent agent(computer->getAI());
    agent.process();

    EXPECT_EQ(agent.getAllocations()[here.getID()].requiredCount, wanted);
    EXPECT_EQ(agent.getAllocations()[here.getID()].allocatedCount, wanted);
    EXPECT_TRUE(agent.getAllocations()[here.getID()].isComplete());
    // The lowest unit ID holds; the others of those wanted move in.
    EXPECT_EQ(inside[0]->getOrderName(), Order::HOLD_POSITION);
    for (unsigned int i = 0; i < wanted; ++i) {
        EXPECT_EQ(inside[i]->getTarget(), &here) << i;
        if (i > 0) {
            EXPECT_EQ(inside[i]->getOrderName(), Order::MOVE) << i;
        }
    }
    // The city is not offered to anyone else.
    EXPECT_EQ(inside[wanted]->getOrder(), nullptr);
    EXPECT_EQ(far.getOrder(), nullptr);
}

TEST_F(DefendAgentTest, ThreatAroundACityAndColonizersSitesDrawTheNearestDefenders) {
    tarsune::world::City& city = addCity(8, 8, *computer);
    Territory& here = *city.getTerritory();
    // Three enemy troopers within four tiles: the area's hostile power.
    for (int x : {10, 11, 12}) {
        addUnit("Trooper", x, 8, *human);
    }
    // A colonizer heading for a site wants one defender there.
    Territory& site = at(4, 12);
    Unit& pioneer = addUnit("Pioneer", 4, 10, *computer);
    pioneer.setOrderByName(Order::BUILD_CITY, true);
    pioneer.setTarget(&site, true);
    // Defenders at growing distances from the city, one beside the site.
    Unit& nearest = addUnit("Trooper", 7, 8, *computer);
    Unit& second = addUnit("Trooper", 6, 8, *computer);
    Unit& third = addUnit("Trooper", 5, 8, *computer);
    Unit& fourth = addUnit("Trooper", 2, 8, *computer);
    Unit& guard = addUnit("Trooper", 4, 13, *computer);
    runThreat(*computer);
    const auto& field = computer->getAI().getThreatAgent().getThreatField();
    const double threat = field[here.getID()].totalPower[tarsune::world::ai::AREA];
    ASSERT_GT(threat, 2.0 * nearest.getPower());
    ASSERT_LE(threat, 3.0 * nearest.getPower());

    DefendAgent agent(computer->getAI());
    agent.process();
    EXPECT_DOUBLE_EQ(agent.getAllocations()[here.getID()].requiredPower, threat);
    EXPECT_EQ(agent.getAllocations()[site.getID()].requiredCount, 1u);
    // The nearest holds; the next two move in; the farthest stays free.
    EXPECT_EQ(nearest.getOrderName(), Order::HOLD_POSITION);
    EXPECT_EQ(nearest.getTarget(), &here);
    for (Unit* unit : {&second, &third}) {
        EXPECT_EQ(unit->getOrderName(), Order::MOVE);
        EXPECT_EQ(unit->getTarget(), &here);
    }
    EXPECT_EQ(fourth.getOrder(), nullptr);
    EXPECT_EQ(guard.getOrderName(), Order::HOLD_POSITION);
    EXPECT_EQ(guard.getTarget(), &site);
}

TEST_F(DefendAgentTest, NativeUnitsDefendOnlyTheirHome) {
    auto* natives = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    natives->setAIControlled(true);
    natives->setExploredTerritoriesByID(computer->getExploredTerritoriesByID());
    Unit& stinger = addUnit("Stinger", 12, 8, *natives);
    Unit& spore = addUnit("Spore", 12, 8, *natives);
    Unit& homeless = addUnit("Stinger", 14, 8, *natives);
    homeless.setHome(nullptr);
    DefendAgent agent(natives->getAI());
    const Territory& home = at(12, 8);
    EXPECT_DOUBLE_EQ(agent.evaluateMove(stinger, home), -1.0);
    EXPECT_DOUBLE_EQ(agent.evaluateMove(spore, home), -100.0);
    EXPECT_EQ(agent.evaluateMove(stinger, at(13, 8)), 0.0);
    // Native units without a home take no part.
    EXPECT_TRUE(agent.isCandidate(stinger));
    EXPECT_FALSE(agent.isCandidate(homeless));
    // Computer factions' units are no candidates once they have orders.
    Unit& busy = addUnit("Trooper", 3, 3, *computer);
    busy.setOrderByName(Order::MOVE, true);
    DefendAgent own(computer->getAI());
    EXPECT_FALSE(own.isCandidate(busy));
    EXPECT_FALSE(own.isCandidate(addUnit("Pioneer", 3, 4, *computer)));
    EXPECT_TRUE(own.isCandidate(addUnit("Trooper", 3, 5, *computer)));
    // A water unit is only sent where it can harbour: a city of a faction.
    Unit& boat = addUnit("Gunboat", 3, 6, *computer);
    EXPECT_EQ(own.evaluateMove(boat, at(3, 7)), 0.0);
}

} // namespace
