#include "game/World/AI/ThreatAgent.h"

#include <string>

#include <gtest/gtest.h>

#include "game/World/AI/AI.h"
#include "game/World/Diplomacy.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using namespace tarsune::world::ai;

// The route world with land units of power 2, 3 and 5. The computer player
// is at war with the third player, allied with nobody; the human is neutral.
class ThreatAgentTest : public tarsune::testing::MoveTest {
protected:
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        for (const char* power : {"2", "3", "5"}) {
            writeGame(std::string("Units/Brute") + power + ".xml",
                      unitText("Tank", std::string("power=\"") + power + "\""));
        }
    }

    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        enterWar(*computer, *third);
        centre = &at(10, 8);
    }

    // A territory of the centre's area at that tile distance.
    Territory& atDistance(unsigned int distance) {
        for (Territory* other : centre->getNeighborsInTheArea()) {
            if (world->getTileDistance(*centre, *other) == distance) {
                return *other;
            }
        }
        ADD_FAILURE() << "no territory at distance " << distance;
        return *centre;
    }

    Unit& brute(const std::string& power, Territory& where, Player& owner) {
        auto* unit = new Unit(*world, spec("Brute" + power), where, owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    const Threat& threatOf(Player& player, const Territory& territory) {
        ThreatAgent& agent = player.getAI().getThreatAgent();
        agent.process();
        return agent.getThreatField().at(territory.getID());
    }

    Territory* centre = nullptr;
};

TEST_F(ThreatAgentTest, CountsHostileAndNeutralPowerInEveryScope) {
    brute("3", *centre, *third);
    brute("5", *centre, *third);
    brute("2", *centre, *human);
    brute("5", *centre, *computer);
    ASSERT_DOUBLE_EQ(centre->getUnits().front()->getPower(), 3.0);
    const Threat& threat = threatOf(*computer, *centre);
    EXPECT_EQ(computer->getAI().getThreatAgent().getThreatField().size(),
              world->getTerritoryManager().getItems().size());
    for (unsigned int scope : {TERRITORY, NEIGHBORS, AREA, NEARBY}) {
        SCOPED_TRACE(scope);
        EXPECT_DOUBLE_EQ(threat.maxPower[scope], 5.0);
        EXPECT_DOUBLE_EQ(threat.totalPower[scope], 8.0);
        EXPECT_EQ(threat.unitCount[scope], 2u);
        EXPECT_DOUBLE_EQ(threat.neutralPower[scope], 2.0);
    }
}

// A hostile unit two tiles off reaches the nearby and area scopes, one four
// steps off the area only; the neighbours' maxima fold in as maxima.
TEST_F(ThreatAgentTest, SpreadsByTileDistance) {
    brute("2", *centre, *third);
    brute("3", atDistance(1), *third);
    brute("5", atDistance(2), *third);
    brute("5", atDistance(4), *third);
    const Threat& threat = threatOf(*computer, *centre);
    const struct {
        unsigned int scope;
        double max;
        double total;
        unsigned int count;
    } rows[] = {
        {TERRITORY, 2.0, 2.0, 1},
        {NEIGHBORS, 3.0, 5.0, 2},
        {NEARBY, 5.0, 10.0, 3},
        {AREA, 5.0, 15.0, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scope);
        EXPECT_DOUBLE_EQ(threat.maxPower[row.scope], row.max);
        EXPECT_DOUBLE_EQ(threat.totalPower[row.scope], row.total);
        EXPECT_EQ(threat.unitCount[row.scope], row.count);
    }
}

// Own, allied and destroyed units never count; territories outside the
// explored set stay zero and give nothing to their neighbours; a rebuild
// starts from zero.
TEST_F(ThreatAgentTest, IgnoresWhatDoesNotThreaten) {
    auto* ally = new Player(*world, "Al", "");
    world->getPlayerManager().add(ally);
    computer->getDiplomacy().enterAlliance(*ally);
    ally->getDiplomacy().enterAlliance(*computer);
    brute("5", *centre, *computer);
    brute("5", *centre, *ally);
    brute("5", *centre, *third).setHealth(0.0);
    Territory& hidden = atDistance(1);
    brute("3", hidden, *third);
    std::set<unsigned int> explored = computer->getExploredTerritoriesByID();
    explored.erase(hidden.getID());
    computer->setExploredTerritoriesByID(explored);

    const Threat& threat = threatOf(*computer, *centre);
    for (unsigned int scope : {TERRITORY, NEIGHBORS, AREA, NEARBY}) {
        EXPECT_DOUBLE_EQ(threat.totalPower[scope], 0.0);
        EXPECT_EQ(threat.unitCount[scope], 0u);
        EXPECT_DOUBLE_EQ(threat.neutralPower[scope], 0.0);
    }
    EXPECT_DOUBLE_EQ(computer->getAI().getThreatAgent().getThreatField().at(hidden.getID()).totalPower[AREA], 0.0);

    // The ally turns enemy: the next rebuild counts its unit, and only once.
    computer->getDiplomacy().enterWar(*ally);
    EXPECT_DOUBLE_EQ(threatOf(*computer, *centre).totalPower[TERRITORY], 5.0);
    EXPECT_DOUBLE_EQ(threatOf(*computer, *centre).totalPower[TERRITORY], 5.0);
}

// A human player counts only what it sights now; a computer player every
// explored territory.
TEST_F(ThreatAgentTest, HumansCountOnlySightedTerritories) {
    enterWar(*human, *third);
    brute("3", *centre, *third);
    ASSERT_FALSE(human->hasSightedTerritory(*centre));
    EXPECT_DOUBLE_EQ(threatOf(*human, *centre).totalPower[TERRITORY], 0.0);
    EXPECT_DOUBLE_EQ(threatOf(*computer, *centre).totalPower[TERRITORY], 3.0);
    human->addSightedTerritory(*centre);
    EXPECT_DOUBLE_EQ(threatOf(*human, *centre).totalPower[TERRITORY], 3.0);
}

// Native units: with a home only while their player is an enemy and
// aggressive, without a home whenever it is an enemy, never neutral.
TEST_F(ThreatAgentTest, NativeUnitsByHomeAndAggression) {
    auto* natives = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    ASSERT_TRUE(natives->isNative());
    natives->getDiplomacy().initializeAggression();
    Unit& leashed = brute("3", *centre, *natives);
    leashed.setHome(centre);
    brute("5", *centre, *natives);
    const struct {
        bool enemy;
        double aggression;
        double total;
    } cases[] = {
        {false, -1.0, 0.0},
        {true, 1.0, 5.0},
        {true, -1.0, 8.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemy) + " " + std::to_string(c.aggression));
        if (c.enemy) {
            computer->getDiplomacy().enterWar(*natives);
        }
        natives->getDiplomacy().setAggression(*computer, c.aggression);
        ASSERT_EQ(natives->getDiplomacy().hasAggressionAgainst(*computer), c.aggression < 0.0);
        const Threat& threat = threatOf(*computer, *centre);
        EXPECT_DOUBLE_EQ(threat.totalPower[TERRITORY], c.total);
        EXPECT_DOUBLE_EQ(threat.neutralPower[TERRITORY], 0.0);
    }
}

// The computer player's path finder reads the same field object.
TEST_F(ThreatAgentTest, PathfinderReadsTheField) {
    brute("3", atDistance(2), *third);
    computer->getAI().getThreatAgent().process();
    const auto& field = computer->getAI().getThreatAgent().getThreatField();
    EXPECT_GT(field.at(centre->getID()).totalPower[NEARBY], 0.0);
    EXPECT_DOUBLE_EQ(field.at(centre->getID()).totalPower[NEIGHBORS], 0.0);
    // The reference stays valid across rebuilds.
    const Threat* before = &field.at(centre->getID());
    computer->getAI().getThreatAgent().process();
    EXPECT_EQ(&computer->getAI().getThreatAgent().getThreatField(), &field);
    EXPECT_EQ(before->totalPower[NEARBY], field.at(centre->getID()).totalPower[NEARBY]);
}

} // namespace
