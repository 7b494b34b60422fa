#include "game/World/AI/NukeAgent.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::ai::TERRITORY;

class NukeAgent : public tarsune::testing::FieldAgentTest {
protected:
    void SetUp() override {
        FieldAgentTest::SetUp();
        enterWar(*computer, *third);
    }

    // The enemy's units of the type on the tile, and their power in the
    // computer's threat field.
    void garrison(int x, int y, const std::string& type, unsigned int count) {
        double power = 0.0;
        for (unsigned int i = 0; i < count; ++i) {
            power += idleUnit(type, x, y, *third).getPower();
        }
        computer->getAI().getThreatAgent().getThreatField()[at(x, y).getID()].totalPower[TERRITORY] += power;
    }
};

TEST_F(NukeAgent, StrikesGoWhereTheyDestroyMostAndClearedTargetsClose) {
    clearThreats(*computer);
    garrison(5, 5, "Marine", 5);
    garrison(10, 5, "Marine", 2);
    garrison(15, 5, "Marine", 1);
    Operation& first = addOperation("Warhead", *computer);
    Operation& second = addOperation("Warhead", *computer);
    Operation& spare = addOperation("Warhead", *computer);
    tarsune::world::ai::NukeAgent agent(computer->getAI());
    // Power 5 against units of power 1: the share of its power each tile
    // destroys.
    EXPECT_DOUBLE_EQ(agent.evaluateDeploy(first, at(5, 5)), -1.0);
    EXPECT_DOUBLE_EQ(agent.evaluateDeploy(first, at(10, 5)), -0.4);
    // 0.2 is below the least efficiency worth a strike.
    EXPECT_EQ(agent.evaluateDeploy(first, at(15, 5)), 0.0);

    agent.process();
    // The best target first; destroyed to the last unit it takes no second
    // strike, so the next goes to the next best; the poor one gets none.
    EXPECT_EQ(first.getTerritory(), &at(5, 5));
    EXPECT_EQ(second.getTerritory(), &at(10, 5));
    EXPECT_EQ(spare.getTerritory(), nullptr);
    EXPECT_EQ(spare.getOrder(), nullptr);
    for (Operation* strike : {&first, &second}) {
        ASSERT_NE(strike->getOrder(), nullptr);
        EXPECT_EQ(strike->getOrder()->getName(), "Deploy");
    }
    const auto& field = computer->getAI().getThreatAgent().getThreatField();
    EXPECT_EQ(field[at(5, 5).getID()].totalPower[TERRITORY], 0.0);
    EXPECT_EQ(field[at(10, 5).getID()].totalPower[TERRITORY], 0.0);
    EXPECT_EQ(field[at(15, 5).getID()].totalPower[TERRITORY], 1.0);
}

TEST_F(NukeAgent, ATargetThatSurvivesAStrikeTakesTheNext) {
    clearThreats(*computer);
    garrison(5, 5, "Brute", 1);
    Operation& first = addOperation("Spark", *computer);
    Operation& second = addOperation("Spark", *computer);
    tarsune::world::ai::NukeAgent agent(computer->getAI());
    agent.process();
    // Each strike of power 1 takes half of the brute's power 2.
    EXPECT_EQ(first.getTerritory(), &at(5, 5));
    EXPECT_EQ(second.getTerritory(), &at(5, 5));
    EXPECT_DOUBLE_EQ(computer->getAI().getThreatAgent().getThreatField()[at(5, 5).getID()].totalPower[TERRITORY],
                     0.5);
}

TEST_F(NukeAgent, OnlyOperationsWithPowerStrikeAndOnlyWhereHostilePowerIs) {
    clearThreats(*computer);
    // Units without hostile power in the field are no target.
    idleUnit("Marine", 5, 5, *third);
    Operation& strike = addOperation("Warhead", *computer);
    Operation& satellite = addOperation("Scanner", *computer);
    tarsune::world::ai::NukeAgent agent(computer->getAI());
    EXPECT_TRUE(agent.isCandidate(strike));
    EXPECT_FALSE(agent.isCandidate(satellite));
    std::vector<Territory*> targets;
    agent.buildTargets(targets);
    EXPECT_TRUE(targets.empty());
    agent.process();
    EXPECT_EQ(strike.getOrder(), nullptr);
    // Before the threat agent's first run the field is empty: no target.
    computer->getAI().getThreatAgent().getThreatField().clear();
    agent.buildTargets(targets);
    EXPECT_TRUE(targets.empty());
}

} // namespace
