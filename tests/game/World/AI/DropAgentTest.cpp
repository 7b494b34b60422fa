#include "game/World/AI/DropAgent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/World/AI/FieldAgentTesting.h"

namespace {

using tarsune::world::Unit;

// The computer sees the whole map, as a drop needs sight of its target.
class DropAgent : public tarsune::testing::FieldAgentTest {
protected:
    void SetUp() override {
        FieldAgentTest::SetUp();
        computer->revealAllTerritories();
        computer->setSightedTerritories();
    }

    // A unit of the type in the computer's city on (2, 8), bound for (x, 8).
    Unit& bound(const std::string& type, int x) {
        Unit& unit = idleUnit(type, 2, 8, *computer);
        unit.setTarget(&at(x, 8), true);
        return unit;
    }
};

TEST_F(DropAgent, ThePodsGoToTheFarthestUnitsEightTilesAwayOrMore) {
    addCity(2, 8, *computer);
    const struct {
        const char* name;
        unsigned int pods;
        std::vector<std::pair<const char*, int>> units;
        std::vector<bool> dropped;
    } cases[] = {
        // Two pods, targets 12, 9 and 7 tiles away: the 7 is too near.
        {"12 9 7", 2, {{"Para", 14}, {"Para", 11}, {"Para", 9}}, {true, true, false}},
        // Listed nearest first: the order of the table does not matter.
        {"7 9 12", 2, {{"Para", 9}, {"Para", 11}, {"Para", 14}}, {false, true, true}},
        // One pod for two far units: the farther one.
        {"one pod", 1, {{"Para", 11}, {"Para", 14}}, {false, true}},
        // No pod, no drop.
        {"no pod", 0, {{"Para", 14}}, {false}},
        // A unit without a Drop order uses no pod; the next one gets it.
        {"no drop order", 1, {{"Rover", 14}, {"Rover", 13}, {"Para", 11}}, {false, false, true}},
        // Exactly 8 tiles still drops.
        {"eight", 1, {{"Para", 10}}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tarsune::world::Operation*> pods;
        for (unsigned int i = 0; i < c.pods; ++i) {
            pods.push_back(&addPod(*computer));
        }
        std::vector<Unit*> units;
        for (const auto& [type, x] : c.units) {
            units.push_back(&bound(type, x));
            ASSERT_EQ(units.back()->getTargetTileDistance(), static_cast<unsigned int>(x - 2));
        }
        tarsune::world::ai::DropAgent agent(computer->getAI());
        agent.process();
        for (std::size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(orderOf(*units[i]) == "Drop", c.dropped[i]);
            // The target stays where the drop lands.
            EXPECT_EQ(units[i]->getTarget(), &at(c.units[i].second, 8));
        }
        // The pods themselves wait for the drop.
        for (tarsune::world::Operation* pod : pods) {
            EXPECT_EQ(pod->getOrder(), nullptr);
            world->getOperationManager().remove(pod->getID(), true);
        }
        for (Unit* unit : units) {
            removeUnit(*unit);
        }
    }
}

TEST_F(DropAgent, ADropOntoWaterLandsBesideIt) {
    addCity(2, 8, *computer);
    addPod(*computer);
    // A drop onto water cannot land; a land tile beside it can.
    at(14, 8).setLand(false);
    Unit& para = bound("Para", 14);
    tarsune::world::ai::DropAgent agent(computer->getAI());
    agent.process();
    EXPECT_EQ(orderOf(para), "Drop");
    ASSERT_NE(para.getTarget(), nullptr);
    EXPECT_NE(para.getTarget(), &at(14, 8));
    EXPECT_EQ(world->getTileDistance(*para.getTarget(), at(14, 8)), 1u);
    EXPECT_TRUE(para.getTarget()->isLand());
}

TEST_F(DropAgent, UnitsCompareByTheTilesToTheirTargets) {
    Unit& near = idleUnit("Para", 2, 8, *computer);
    near.setTarget(&at(5, 8), false);
    Unit& far = idleUnit("Para", 2, 8, *computer);
    far.setTarget(&at(9, 8), false);
    EXPECT_TRUE(tarsune::world::ai::DropAgent::compareUnits(&near, &far));
    EXPECT_FALSE(tarsune::world::ai::DropAgent::compareUnits(&far, &near));
    EXPECT_FALSE(tarsune::world::ai::DropAgent::compareUnits(&near, &near));
}

} // namespace
