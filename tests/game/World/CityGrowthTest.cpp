#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::CityGrowthPolicy;
using tarsune::world::Event;

// Cities of Ada's at (1, 2) and (5, 2) with no colonists at work, so that no
// job pollutes and morale is the same in both; growth thresholds at the
// normal pace are 6, 12, 17, 22, 27 and 32 for 1 to 6 colonists in all, 55
// for 12. Buildings: Hut (habitat +2), Shrine (morale +8), Nursery (growth
// +5), Boom (growth +27), Blight (growth -2), Famine (growth -8), Drought
// (growth -1.999), Mill (16 production a turn).
class CityGrowth : public tarsune::testing::ControlMapTest {
protected:
    void writeContent() override {
        using tarsune::testing::effects;
        writeGame("Buildings/Hut.xml", "<building cost=\"10\" upkeep=\"0\">" + effects("<habitat add=\"2\"/>") +
                                           "</building>");
        writeGame("Buildings/Shrine.xml",
                  "<building cost=\"10\" upkeep=\"0\">" + effects("<morale add=\"8\"/>") + "</building>");
        for (const auto& [name, add] : std::vector<std::pair<std::string, std::string>>{
                 {"Nursery", "5"}, {"Boom", "27"}, {"Blight", "-2"}, {"Famine", "-8"}, {"Drought", "-1.999"}}) {
            writeGame("Buildings/" + name + ".xml", "<building cost=\"10\" upkeep=\"0\">" +
                                                        effects("<growth add=\"" + add + "\"/>") + "</building>");
        }
        writeGame("Buildings/Mill.xml", "<building cost=\"10\" upkeep=\"0\">" +
                                            effects("<productionPerTurn add=\"16\"/>") + "</building>");
        writeGame("InfiniteProducables/GrowthInf.xml", "<infiniteProducable/>");
    }

    // A city of that population, policy, buildings and stored growth.
    City& city(int x, unsigned int population, const std::vector<std::string>& buildings = {},
               unsigned int policy = CityGrowthPolicy::Grow, double growth = 0.0) {
        City& made = found(x, 2);
        rewrite(made, [&](City::Record& record) {
            record.farmers = 0;
            record.miners = 0;
            record.workers = 0;
            record.scientists = 0;
            record.population = population;
            record.growthPolicy = policy;
            record.growth = growth;
            record.buildings.clear();
            for (const std::string& name : buildings) {
                record.buildings.insert(&world->getBuildingTypeManager().get(name));
            }
        });
        return made;
    }

    // Both passes over every city of Ada's, as her turn runs them.
    void refresh() { pilgrims->refreshResourceOutput(); }

    std::size_t grown(const City& of) const {
        std::size_t count = 0;
        for (const Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == Event::CityGrown && !event->getStrings().empty() &&
                event->getStrings()[0] == of.getName()) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(CityGrowth, MigrationSharesTheNaturalGrowthByWeight) {
    struct Case {
        const char* name;
        std::vector<std::string> second;
        double largeGrows;
        double smallGrows;
    };
    // Populations 4 and 2; the hut evens the habitat (6 each), so the pool's
    // 6 splits evenly. The shrine lifts the second city's morale by 8: twice
    // the weight, two thirds of the pool.
    const std::vector<Case> cases = {
        {"equal weights", {}, 3.0, 3.0},
        {"twice the weight", {"Shrine"}, 2.0, 4.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        City& large = city(1, 4, {"Hut"});
        City& small = city(5, 2, k.second);
        refresh();
        EXPECT_DOUBLE_EQ(large.getHabitat(), small.getHabitat());
        EXPECT_DOUBLE_EQ(small.getGrowthWeight() / large.getGrowthWeight(), k.second.empty() ? 1.0 : 2.0);
        EXPECT_DOUBLE_EQ(large.getGrowthPerTurnFromNaturalGrowth(), 4.0);
        EXPECT_DOUBLE_EQ(small.getGrowthPerTurnFromNaturalGrowth(), 2.0);
        EXPECT_DOUBLE_EQ(large.getGrowthPerTurn(), k.largeGrows);
        EXPECT_DOUBLE_EQ(small.getGrowthPerTurn(), k.smallGrows);
        EXPECT_DOUBLE_EQ(large.getGrowthPerTurnFromMigration(), k.largeGrows - 4.0);
        EXPECT_DOUBLE_EQ(small.getGrowthPerTurnFromMigration(), k.smallGrows - 2.0);
    }
}

TEST_F(CityGrowth, ARazingCityLeavesThePoolAndLosesAColonistsWorth) {
    City& razing = city(1, 4, {"Hut"}, CityGrowthPolicy::Raze);
    City& growing = city(5, 2);
    refresh();
    ASSERT_DOUBLE_EQ(pilgrims->getGrowthThreshold(), 32.0);
    // The growing city keeps its own 2; the razing one drops to one whole
    // threshold below nothing.
    EXPECT_DOUBLE_EQ(growing.getGrowthPerTurnFromMigration(), 0.0);
    EXPECT_DOUBLE_EQ(growing.getGrowthPerTurn(), 2.0);
    EXPECT_DOUBLE_EQ(razing.getGrowthPerTurnFromMigration(), 0.0);
    EXPECT_DOUBLE_EQ(razing.getGrowthPerTurnFromRazing(), -36.0);
    EXPECT_DOUBLE_EQ(razing.getGrowthPerTurn(), -32.0);
    // Each colonist lost gives back what growing it took at the population
    // below (27 for the fifth of Ada's, 22 for the fourth), so -32 costs two.
    razing.grow();
    EXPECT_EQ(razing.getPopulation(), 2u);
    EXPECT_DOUBLE_EQ(razing.getGrowth(), 17.0);
    EXPECT_EQ(grown(razing), 0u);

    // Already shrinking faster than that: razing adds nothing.
    TearDown();
    SetUp();
    pilgrims->setFood(0);
    City& starving = city(1, 12, {}, CityGrowthPolicy::Raze);
    city(5, 12);
    refresh();
    ASSERT_GT(pilgrims->getFoodPenalty(), 0.0);
    ASSERT_LT(starving.getGrowthPerTurnFromStarvation(), 0.0);
    EXPECT_LE(starving.getGrowthPerTurn(), -pilgrims->getGrowthThreshold());
    EXPECT_DOUBLE_EQ(starving.getGrowthPerTurnFromRazing(), 0.0);
}

TEST_F(CityGrowth, ARazingCityWithoutColonistsOnlyDrainsItsStore) {
    City& empty = city(1, 0, {}, CityGrowthPolicy::Raze, 5.0);
    city(5, 4);
    refresh();
    ASSERT_DOUBLE_EQ(pilgrims->getGrowthThreshold(), 22.0);
    EXPECT_DOUBLE_EQ(empty.getGrowthPerTurnFromRazing(), -5.0);
    EXPECT_DOUBLE_EQ(empty.getGrowthPerTurn(), -5.0);
    empty.grow();
    EXPECT_DOUBLE_EQ(empty.getGrowth(), 0.0);
    EXPECT_EQ(empty.getPopulation(), 0u);
}

TEST_F(CityGrowth, StarvationReplacesWhatTheModifiersGave) {
    // 6 food in stock against 12 eaten and none grown: a penalty of 0.5.
    pilgrims->setFood(6);
    City& hungry = city(1, 12, {"Nursery"});
    refresh();
    ASSERT_DOUBLE_EQ(pilgrims->getFoodPenalty(), 0.5);
    ASSERT_DOUBLE_EQ(pilgrims->getGrowthThreshold(), 55.0);
    EXPECT_DOUBLE_EQ(hungry.getGrowthPerTurnFromBuildings(), 5.0);
    EXPECT_DOUBLE_EQ(hungry.getGrowthPerTurnFromStarvation(), -55.0 - 17.0);
    EXPECT_DOUBLE_EQ(hungry.getGrowthPerTurn(), -55.0);
}

TEST_F(CityGrowth, GrowthInfAtTheHeadOfTheQueueScalesTheGrowth) {
    pilgrims->setMinerals(100);
    City& mill = city(1, 2, {"Mill"});
    mill.addProduction("GrowthInf");
    refresh();
    ASSERT_DOUBLE_EQ(mill.getProductionPerTurn(), 16.0);
    EXPECT_DOUBLE_EQ(mill.getGrowthPerTurnFromProduction(), 2.0);
    EXPECT_DOUBLE_EQ(mill.getGrowthPerTurn(), 4.0);
    // Anywhere but at the head it does nothing.
    mill.setProduction("Hut");
    mill.addProduction("GrowthInf");
    refresh();
    EXPECT_DOUBLE_EQ(mill.getGrowthPerTurnFromProduction(), 0.0);
    EXPECT_DOUBLE_EQ(mill.getGrowthPerTurn(), 2.0);
}

TEST_F(CityGrowth, GrowingAndShrinkingReadTheThresholdAfresh) {
    struct Case {
        const char* name;
        unsigned int population;
        std::vector<std::string> buildings;
        double stored;
        unsigned int after;
        double growth;
        std::size_t events;
    };
    const std::vector<Case> cases = {
        // 2 + 27 pays for 2 to 3 (12), then for 3 to 4 (17).
        {"two colonists in a turn", 2, {"Boom"}, 0.0, 4, 0.0, 2},
        {"one colonist, the rest stored", 2, {"Nursery"}, 10.0, 3, 5.0, 1},
        // -5 at 3 colonists: one dies and gives back the 12 of growing from 2.
        {"a shrinking city", 3, {"Famine"}, 0.0, 2, 7.0, 0},
        {"nothing to lose", 0, {"Blight"}, -3.0, 0, 0.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        City& town = city(1, k.population, k.buildings, CityGrowthPolicy::Grow, k.stored);
        refresh();
        town.grow();
        EXPECT_EQ(town.getPopulation(), k.after);
        EXPECT_DOUBLE_EQ(town.getGrowth(), k.growth);
        EXPECT_EQ(grown(town), k.events);
    }
}

TEST_F(CityGrowth, TurnsLeftAndTheirCaption) {
    struct Case {
        const char* name;
        std::vector<std::string> buildings;
        unsigned int policy;
        double stored;
        unsigned int turns;
        const char* caption;
    };
    // Two colonists alone: a threshold of 12 and a natural growth of 2.
    const std::vector<Case> cases = {
        {"from nothing", {}, CityGrowthPolicy::Grow, 0.0, 6, "6"},
        {"just short", {}, CityGrowthPolicy::Grow, 11.0, 1, "1"},
        {"already there", {}, CityGrowthPolicy::Grow, 12.0, 1, "1"},
        {"a crawl", {"Drought"}, CityGrowthPolicy::Grow, 0.0, 99, "99"},
        {"standing still", {"Blight"}, CityGrowthPolicy::Grow, 0.0, 0, "-"},
        // Razing: -12 a turn.
        {"razed slowly", {}, CityGrowthPolicy::Raze, 30.0, 3, "<style color='Red'/>3"},
        {"razed at once", {}, CityGrowthPolicy::Raze, 0.0, 1, "<style color='Red'/>1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        City& town = city(1, 2, k.buildings, k.policy, k.stored);
        refresh();
        EXPECT_EQ(town.getGrowthTurnsLeft(), k.turns);
        EXPECT_EQ(town.getGrowthTurnsLeftCaption(), k.caption);
    }
}

} // namespace
