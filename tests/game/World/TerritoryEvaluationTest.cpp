#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Feature;
using tarsune::world::Territory;

class TerritoryEvaluation : public tarsune::testing::ControlMapTest {
protected:
    Feature& feature(const std::string& name) { return world->getFeatureManager().get(name); }
};

TEST_F(TerritoryEvaluation, SiteScores) {
    const struct Case {
        const char* name;
        std::vector<std::string> features;
        bool land;
        double score;
    } cases[] = {
        {"bare land", {}, true, 1.0},
        {"bare water", {}, false, 0.0},
        {"plains: (0 + 2 + 2) / 2 + 1", {"Plains"}, true, 3.0},
        {"plains and hills: (2 + 2 + 2) / 2 + 1", {"Plains", "Hills"}, true, 4.0},
        {"a resource bonus that adds little", {"Bonus"}, true, 10.0},
    };
    for (const Case& c : cases) {
        Territory& t = at(1, 1);
        std::vector<Feature*> list;
        for (const std::string& name : c.features) {
            list.push_back(&feature(name));
        }
        t.setFeatures(list);
        t.setLand(c.land);
        EXPECT_DOUBLE_EQ(t.getScore(), c.score) << c.name;
    }
}

TEST_F(TerritoryEvaluation, ColonizationCountsTheFreeLandAround) {
    // Bare land everywhere: -1 for the tile, -1 for each of the six
    // neighbours and -1 / 8 for each of the twelve tiles two steps away.
    EXPECT_DOUBLE_EQ(at(3, 2).getColonizationPriority(), -8.5);
    // A neighbour with plains scores 3 instead of 1.
    at(4, 2).addFeature("Plains", 0);
    EXPECT_DOUBLE_EQ(at(3, 2).getColonizationPriority(), -10.5);
    // Tiles a player holds count for nothing.
    City& far = found(7, 5);
    ASSERT_GE(world->getTileDistance(at(3, 2), at(7, 5)), 4u);
    at(4, 2).setControllingCity(&far);
    EXPECT_DOUBLE_EQ(at(3, 2).getColonizationPriority(), -7.5);
    // A city within two tiles or a resource bonus forbids the site.
    found(5, 2);
    EXPECT_EQ(at(3, 2).getColonizationPriority(), 0.0);
    EXPECT_EQ(at(5, 2).getColonizationPriority(), 0.0);
    at(1, 4).addFeature("Bonus", 0);
    EXPECT_EQ(at(1, 4).getColonizationPriority(), 0.0);
}

TEST_F(TerritoryEvaluation, StartPositionsKeepTheirDistance) {
    Territory& start = at(3, 2);
    start.addFeature("Plains", 0);
    Territory* hills = *start.getNeighbors().begin();
    hills->addFeature("Hills", 0);
    // No start and no player: the largest distance.
    EXPECT_EQ(start.getClosestPlayerDistance({}), 0xFFFFFFFFu);
    Territory* two = nullptr;
    Territory* three = nullptr;
    for (Territory* each : world->getTerritoryManager().getItems()) {
        const unsigned int d = world->getTileDistance(start, *each);
        if (d == 2 && two == nullptr) {
            two = each;
        }
        if (d == 3 && three == nullptr) {
            three = each;
        }
    }
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(start.getClosestPlayerDistance({three}), 3u);
    EXPECT_EQ(start.getStartPriority({two}), 0.0);
    // At three steps: base 4, halved twice (no good or rich neighbours), a
    // quarter without a bonus: -((0.25 + 3) * 0.4 + r * 0.2), r in [0, 4).
    const double priority = start.getStartPriority({three});
    EXPECT_LE(priority, -1.3);
    EXPECT_GT(priority, -2.1);
    // A non-native city's tile counts like a chosen start.
    found(two->getID() % 8, two->getID() / 8);
    EXPECT_EQ(start.getClosestPlayerDistance({}), 2u);
}

TEST_F(TerritoryEvaluation, StartPrioritiesRejectPoorSites) {
    Territory& start = at(3, 2);
    start.addFeature("Plains", 0);
    Territory* hills = *start.getNeighbors().begin();
    hills->addFeature("Hills", 0);
    ASSERT_LT(start.getStartPriority({}), 0.0);
    // Only two land neighbours.
    int kept = 0;
    for (Territory* each : start.getNeighbors()) {
        each->setLand(kept++ < 2);
    }
    EXPECT_EQ(start.getStartPriority({}), 0.0);
    for (Territory* each : start.getNeighbors()) {
        each->setLand(true);
    }
    // No minerals at all.
    hills->removeFeature("Hills");
    EXPECT_EQ(start.getStartPriority({}), 0.0);
    hills->addFeature("Hills", 0);
    start.setLand(false);
    EXPECT_EQ(start.getStartPriority({}), 0.0);
}

TEST_F(TerritoryEvaluation, LandscapingPriorities) {
    Territory& t = at(2, 4);
    t.addFeature("Plains", 0);
    // Food 2 to 4 with minerals 0: current 3, new 6, priority -3 - 3.
    EXPECT_DOUBLE_EQ(t.getLandscapePriorityToAddFeature(*pilgrims, feature("Farm")), -6.0);
    // Nothing to remove, nothing to gain.
    EXPECT_EQ(t.getLandscapePriorityToRemoveFeature(*pilgrims, feature("Farm")), 0.0);
    t.addFeature("Forest", 0);
    // A feature that gives nothing: (4 - (2 + 0 + 2 + 2)) / 2.
    EXPECT_DOUBLE_EQ(t.getLandscapePriorityToRemoveFeature(*pilgrims, feature("Forest")), -1.0);
    // Removing the plains loses food: (4 - (0 + 0 + 2 + 0)) / 2.
    EXPECT_DOUBLE_EQ(t.getLandscapePriorityToRemoveFeature(*pilgrims, feature("Plains")), 1.0);
    t.addFeature("Farm", 0);
    // A second modification is not supported.
    EXPECT_EQ(t.getLandscapePriorityToAddFeature(*pilgrims, feature("Mine")), 0.0);
}

TEST_F(TerritoryEvaluation, TheBestImprovementForTheController) {
    City& city = found(3, 2);
    Territory& t = at(4, 2);
    t.addFeature("Plains", 0);
    ASSERT_EQ(t.getControllingCity(), &city);
    auto* rival = new tarsune::world::Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(rival);
    EXPECT_TRUE(t.getRecommendedImprovements(*rival).empty());
    // Farm: (2 + 0 + 2) / 2 = 2; mine: (0 + 3 + 3) / 2 = 3.
    const std::vector<Feature*> best = t.getRecommendedImprovements(*pilgrims);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0]->getName(), "Mine");
    // An existing modification is left out of the comparison.
    t.addFeature("Mine", 0);
    const std::vector<Feature*> again = t.getRecommendedImprovements(*pilgrims);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->getName(), "Mine");
}

TEST_F(TerritoryEvaluation, EnemyPowerNeedsKnowledge) {
    auto* stranger = new tarsune::world::Player(*world, "Ben", "Pilgrims");
    world->getPlayerManager().add(stranger);
    found(3, 2);
    // Never explored: nothing known, for a human player.
    EXPECT_EQ(at(3, 2).getEnemyPower(*stranger), 0.0);
    EXPECT_EQ(at(3, 2).getEnemyPowerInTheArea(*stranger), 0.0);
    // Explored, but the city's owner is no enemy.
    exploreAll(*stranger);
    EXPECT_EQ(at(3, 2).getAdjacentEnemyPower(*stranger), 0.0);
}

TEST_F(TerritoryEvaluation, NestsCitiesAndDensities) {
    City& hive = found(3, 2, natives);
    hive.setPopulation(4);
    // Population 4 on the tile itself, r = 1: 4 / 9.
    EXPECT_DOUBLE_EQ(at(3, 2).getHivePopulationDensity(1), 4.0 / 9.0);
    EXPECT_TRUE(at(4, 2).hasNativeLifeInRange(1));
    EXPECT_TRUE(at(3, 2).hasNativeLifeInRange(0));
    EXPECT_FALSE(at(7, 5).hasNativeLifeInRange(1));
    EXPECT_TRUE(at(4, 2).hasCityInRange(1));
    EXPECT_FALSE(at(3, 2).hasCityInRange(1)) << "the tile itself does not count";
    // Only the tile itself has the feature: (1 - 0)^5 * 2 over the region.
    at(0, 0).addFeature("Farm", 0);
    const double regionSize = static_cast<double>(at(0, 0).getTerritoriesInTheRegion().size());
    const double density = at(0, 0).getFeatureDensity({{"Farm", 2.0}, {"Mine", 5.0}});
    EXPECT_GE(density, 2.0 / regionSize);
    EXPECT_LT(density, 2.0 / regionSize + 0.001);
    EXPECT_EQ(at(0, 0).getUnitDensity({{"Trooper0", 1.0}}), 0.0);
}

} // namespace
