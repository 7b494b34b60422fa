/*
 * Founds a city at (3, 2) in each test and checks how its colonists are divided between the four
 * pools, which tiles they harvest and which tile the city takes next. A test that needs food or
 * mineral tiles adds features to the land first and then calls refreshHarvestableTerritories(),
 * because the caps on farmers and miners and the maps of harvested tiles come from that call. Pool
 * counts are written through the city's record or reached by the allocation and transfer calls,
 * then read back as one ColonistPools value. A message log attached to the world shows which calls
 * announce a change.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::ColonistPool;
using tarsune::world::Territory;
using tarsune::world::WorldMessage;

// The lock and transfer calls take a pool as a plain unsigned int, which lets the tests also pass
// numbers that name no pool, such as 4 and 7.
constexpr unsigned int FARMERS = static_cast<unsigned int>(ColonistPool::Farmers);
constexpr unsigned int MINERS = static_cast<unsigned int>(ColonistPool::Miners);
constexpr unsigned int WORKERS = static_cast<unsigned int>(ColonistPool::Workers);
constexpr unsigned int SCIENTISTS = static_cast<unsigned int>(ColonistPool::Scientists);

// The order of the fields matters: the tables fill this struct by position, so {1, 0, 3, 2} means
// one farmer, no miners, three workers and two scientists. Swapping two fields would still compile
// and change the meaning of the rows.
struct ColonistPools {
    unsigned int farmers;
    unsigned int miners;
    unsigned int workers;
    unsigned int scientists;
};

// A city at (3, 2) whose ring holds the food and mineral tiles of the test.
class CityColonists : public tarsune::testing::ControlMapTest {
protected:
    // The base runs first because the world is used right after it.
    void SetUp() override {
        ControlMapTest::SetUp();
        world->addReceiver(&serverLog);
    }
    // The reverse order of SetUp(): the log is taken off the world while the world can still be
    // used, so no pointer to it stays registered after the test.
    void TearDown() override {
        world->removeReceiver(&serverLog);
        ControlMapTest::TearDown();
    }

    // Puts the pools at the counts, with a population of their sum.
    void setPools(City& city, const ColonistPools& pools) {
        // Writing through the record sets the counts directly, even above the number of tiles,
        // which the test of surplus farmers relies on. With the population at their sum no
        // colonist is idle, so a later setPopulation() alone decides how many are to be placed or
        // removed: pools of {1, 1, 1, 1} and a population of 5 leave one to place.
        rewrite(city, [&pools](City::Record& record) {
            record.farmers = pools.farmers;
            record.miners = pools.miners;
            record.workers = pools.workers;
            record.scientists = pools.scientists;
            record.population = pools.farmers + pools.miners + pools.workers + pools.scientists;
        });
    }

    ColonistPools poolsOf(const City& city) const {
        return {city.getFarmers(), city.getMiners(), city.getWorkers(), city.getScientists()};
    }

    tarsune::testing::MessageLog serverLog;
};

// EXPECT_EQ needs this to compare the pools. It stands in the namespace of ColonistPools, as does
// the stream operator below, so that argument-dependent lookup finds both from inside GoogleTest.
bool operator==(const ColonistPools& a, const ColonistPools& b) {
    return a.farmers == b.farmers && a.miners == b.miners && a.workers == b.workers && a.scientists == b.scientists;
}

// Without this GoogleTest would print the raw bytes of the struct; with it a failed row reads like
// {1, 0, 3, 1}.
std::ostream& operator<<(std::ostream& out, const ColonistPools& p) {
    return out << "{" << p.farmers << ", " << p.miners << ", " << p.workers << ", " << p.scientists << "}";
}

TEST_F(CityColonists, HarvestsAreBuiltFromTheControlledLand) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    at(3, 3).addFeature("Plains", 0);
    // This tile has both features and so counts towards both caps: food on (4, 2) and (3, 3),
    // minerals on (3, 3) and (2, 2), two tiles each.
    at(3, 3).addFeature("Hills", 0);
    at(2, 2).addFeature("Hills", 0);
    at(5, 2).addFeature("Plains", 0); // outside the ring
    city.refreshHarvestableTerritories();
    // The city's own tile and its six neighbours; (5, 2) would make it eight.
    EXPECT_EQ(city.getHarvestableTerritories().size(), 7u);
    EXPECT_EQ(city.getFarmersMax(), 2u);
    EXPECT_EQ(city.getMinersMax(), 2u);
    ASSERT_EQ(city.getFoodHarvestingTerritories().size(), 2u);
    EXPECT_EQ(city.getFoodHarvestingTerritories().count(&at(3, 3)), 1u);
    EXPECT_EQ(city.getMineralHarvestingTerritories().count(&at(3, 3)), 1u);
    EXPECT_DOUBLE_EQ(city.getFoodHarvestingTerritories().at(&at(4, 2)).maxYield, 2.0);
    // The territories' modifiers are the city's now.
    EXPECT_FALSE(city.getTerritoryModifiers().getModifiers().empty());
}

TEST_F(CityColonists, TheRichestThenTheNearestThenTheLowestTileIsWorkedFirst) {
    City& city = found(3, 2);
    // (2, 3) lies two squared units away, (3, 3) one; (4, 2) and (3, 1) both
    // one, (3, 1) having the lower ID.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 3}, {3, 3}, {4, 2}, {3, 1}}) {
        at(x, y).addFeature("Plains", 0);
    }
    at(2, 1).addFeature("Plains", 0);
    // The Farm on top of the Plains lifts this tile to a yield of 4.0 against 2.0 for the others,
    // which puts it first whatever its distance or ID.
    at(2, 1).addFeature("Farm", 0);
    city.refreshHarvestableTerritories();
    ASSERT_EQ(city.getFarmersMax(), 5u);
    // The last row has two farmers more than there are food tiles: the worked tiles stay at five
    // and the extra farmers add no yield.
    const struct Case {
        unsigned int farmers;
        std::vector<Territory*> worked;
    } cases[] = {
        {1, {&at(2, 1)}},
        {2, {&at(2, 1), &at(3, 1)}},
        {3, {&at(2, 1), &at(3, 1), &at(4, 2)}},
        {4, {&at(2, 1), &at(3, 1), &at(4, 2), &at(3, 3)}},
        {7, {&at(2, 1), &at(3, 1), &at(4, 2), &at(3, 3), &at(2, 3)}},
    };
    for (const Case& c : cases) {
        // A copy, so that the harvests kept in the city stay as they are and no row builds on the
        // one before.
        City::HarvestMap harvests = city.getFoodHarvestingTerritories();
        city.refreshHarvestingTerritories(harvests, c.farmers);
        std::vector<Territory*> worked;
        double total = 0.0;
        for (auto& [each, harvest] : harvests) {
            if (harvest.colonists > 0) {
                worked.push_back(each);
                EXPECT_EQ(harvest.colonists, 1);
                // One colonist takes all a tile gives, so a worked tile has nothing left to offer
                // a second one.
                EXPECT_EQ(harvest.nextYield, 0.0);
            }
            total += harvest.yield;
        }
        std::vector<Territory*> expected = c.worked;
        // The loop above collects the tiles in the order of the map's keys, not in the order they
        // were chosen, so the expected list has to be sorted the same way before the two are
        // compared.
        std::sort(expected.begin(), expected.end(), City::TerritoryLess());
        EXPECT_EQ(worked, expected) << c.farmers << " farmers";
        // The first farmer brings 4.0 and each further one up to the fifth brings 2.0: three
        // farmers make 4.0 + 2 x 2.0 = 8.0, seven make 12.0. A row needs at least one farmer, as
        // the unsigned subtraction would wrap at zero.
        EXPECT_DOUBLE_EQ(total, 4.0 + 2.0 * static_cast<double>(std::min(c.farmers, 5u) - 1)) << c.farmers;
    }
}

TEST_F(CityColonists, IdleColonistsJoinTheSmallestOpenPool) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    at(3, 3).addFeature("Plains", 0);
    at(2, 2).addFeature("Hills", 0);
    city.refreshHarvestableTerritories();
    ASSERT_EQ(city.getFarmersMax(), 2u);
    ASSERT_EQ(city.getMinersMax(), 1u);
    // Colonists are placed or removed one at a time, and the pools are compared anew after each.
    // In the last row seven colonists become five: the workers drop from 3 to 2, now tie with the
    // farmers, and lose the second one as well because a tie takes from the higher pool.
    const struct Case {
        const char* name;
        ColonistPools start;
        unsigned int population;
        std::vector<unsigned int> locked;
        ColonistPools expected;
    } cases[] = {
        {"one new colonist to the smallest pool", {1, 1, 1, 1}, 5, {}, {2, 1, 1, 1}},
        {"a tie goes to the lower pool", {0, 0, 0, 0}, 2, {}, {1, 1, 0, 0}},
        {"full pools take none while others have room", {2, 1, 0, 0}, 5, {}, {2, 1, 1, 1}},
        {"locked pools take none while others have room", {0, 0, 0, 0}, 3, {FARMERS, WORKERS}, {0, 2, 0, 1}},
        {"all locked: the smallest pool, locked or not", {1, 0, 2, 2}, 6, {FARMERS, MINERS, WORKERS, SCIENTISTS},
         {1, 1, 2, 2}},
        {"a shrunken city loses scientists first on a tie", {1, 1, 2, 2}, 5, {SCIENTISTS}, {1, 1, 2, 1}},
        {"then the largest pool", {2, 1, 3, 1}, 5, {}, {2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        setPools(city, c.start);
        ASSERT_EQ(poolsOf(city), c.start) << c.name;
        // Locks are toggled, not set, and the city is shared by all rows. The same toggles
        // therefore run again at the end of the row; otherwise the next row would start with these
        // pools still locked.
        for (unsigned int pool : c.locked) {
            city.toggleColonistLock(pool);
        }
        // This moves the population away from the sum of the pools, and the allocation below then
        // makes up the difference in either direction.
        city.setPopulation(c.population);
        city.allocateIdleColonists();
        EXPECT_EQ(poolsOf(city), c.expected) << c.name;
        for (unsigned int pool : c.locked) {
            city.toggleColonistLock(pool);
        }
    }
    for (bool lock : city.getColonistLocks()) {
        EXPECT_FALSE(lock);
    }
}

TEST_F(CityColonists, SurplusFarmersAreClampedAndHarvestNothing) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    at(3, 3).addFeature("Plains", 0);
    city.refreshHarvestableTerritories();
    // A farmer more than there are food tiles, as a record may bring.
    setPools(city, {3, 0, 0, 0});
    // Two Plains tiles at 2.0 each give the 4.0 expected below, however many farmers the pool
    // claims.
    city.refreshHarvestingTerritories();
    double before = 0.0;
    for (const auto& [each, harvest] : city.getFoodHarvestingTerritories()) {
        before += harvest.yield;
    }
    EXPECT_DOUBLE_EQ(before, 4.0) << "the third farmer harvests nothing";
    city.allocateIdleColonists();
    EXPECT_EQ(poolsOf(city), (ColonistPools{2, 1, 0, 0}));
    double harvested = 0.0;
    for (const auto& [each, harvest] : city.getFoodHarvestingTerritories()) {
        harvested += harvest.yield;
    }
    // Taking the surplus farmer out of the pool costs no food, since the two that remain work the
    // same two tiles.
    EXPECT_DOUBLE_EQ(harvested, 4.0);
}

TEST_F(CityColonists, TransfersRespectTheCapsAndAnnounce) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    city.refreshHarvestableTerritories();
    setPools(city, {0, 0, 4, 1});
    // The rows build on one another: each starts from the pools the previous one left, so their
    // order matters. With one food tile the first row moves one of the three workers asked for,
    // {0, 0, 4, 1} to {1, 0, 3, 1}, and the second then finds the farmers full.
    const struct Case {
        const char* name;
        unsigned int from;
        unsigned int to;
        unsigned int count;
        unsigned int moved;
        bool announced;
        ColonistPools after;
    } cases[] = {
        {"up to the food tiles", WORKERS, FARMERS, 3, 1, true, {1, 0, 3, 1}},
        {"farmers full: nothing, still announced", WORKERS, FARMERS, 1, 0, true, {1, 0, 3, 1}},
        {"no mineral tile", WORKERS, MINERS, 2, 0, true, {1, 0, 3, 1}},
        {"more than the pool holds", WORKERS, SCIENTISTS, 10, 3, true, {1, 0, 0, 4}},
        {"an unknown pool", SCIENTISTS, 4, 1, 0, false, {1, 0, 0, 4}},
        {"from an unknown pool", 7, WORKERS, 1, 0, false, {1, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        serverLog.clear();
        EXPECT_EQ(city.transferColonists(c.from, c.to, c.count), c.moved) << c.name;
        // A call between two known pools sends one message even if nobody moves; an unknown pool
        // on either side sends none.
        EXPECT_EQ(serverLog.count(WorldMessage::CITY_CHANGED), c.announced ? 1u : 0u) << c.name;
        EXPECT_EQ(poolsOf(city), c.after) << c.name;
    }
    // A lock toggled twice is open again; an unknown pool is ignored.
    serverLog.clear();
    city.toggleColonistLock(MINERS);
    EXPECT_TRUE(city.getColonistLocks()[MINERS]);
    city.toggleColonistLock(MINERS);
    EXPECT_FALSE(city.getColonistLocks()[MINERS]);
    city.toggleColonistLock(4);
    // Three toggles but two messages: the one for pool 4 sends none.
    EXPECT_EQ(serverLog.count(WorldMessage::CITY_CHANGED), 2u);
}

TEST_F(CityColonists, AllColonistsAreSpreadToCoverTheNeeds) {
    City& city = found(3, 2);
    // Six neighbours with both food and minerals offer as many places to farmers and to miners as
    // there are colonists, so the stocks decide the results below and not the caps.
    for (Territory* each : at(3, 2).getNeighbors()) {
        each->addFeature("Plains", 0);
        each->addFeature("Hills", 0);
    }
    city.refreshHarvestableTerritories();
    city.setPopulation(6);
    const struct Case {
        const char* name;
        int food;
        unsigned int minerals;
        ColonistPools expected;
    } cases[] = {
        // Stocks cover everything: a third to research, the rest to work.
        {"full stocks", 100, 100, {0, 0, 4, 2}},
        // Workers give way to miners until the minerals cover production.
        {"no minerals", 100, 0, {0, 2, 2, 2}},
    };
    // The whole population is placed anew in every row, so nothing is reset in between. With full
    // stocks 6 / 3 = 2 colonists do research and 4 work; without minerals two of those four turn
    // to mining and the scientists stay.
    for (const Case& c : cases) {
        pilgrims->setFood(c.food);
        pilgrims->setMinerals(c.minerals);
        city.allocateAllColonists();
        EXPECT_EQ(poolsOf(city), c.expected) << c.name;
    }
    // Hungry: farmers first, and all six colonists placed.
    pilgrims->setFood(0);
    pilgrims->setMinerals(100);
    city.allocateAllColonists();
    const ColonistPools pools = poolsOf(city);
    // The exact split is left open here: some farmers and a complete sum are enough.
    EXPECT_GT(pools.farmers, 0u);
    EXPECT_EQ(pools.farmers + pools.miners + pools.workers + pools.scientists, 6u);
}

TEST_F(CityColonists, TerritoriesAreAcquiredAsThePopulationGrows) {
    City& city = found(3, 2);
    Territory* chosen = city.getTerritoryToAcquire();
    ASSERT_NE(chosen, nullptr);
    // Seven acquired (the tile and its ring) against one colonist.
    city.acquireTerritory();
    EXPECT_EQ(chosen->getControllingCity(), nullptr);
    EXPECT_EQ(city.getTerritoriesAcquired(), 7u);
    // Eight colonists against seven tiles: one more than the tiles taken is enough for the next
    // one.
    city.setPopulation(8);
    city.acquireTerritory();
    EXPECT_EQ(chosen->getControllingCity(), &city);
    EXPECT_EQ(city.getTerritoriesAcquired(), 8u);
    ASSERT_NE(city.getTerritoryToAcquire(), nullptr);
    EXPECT_NE(city.getTerritoryToAcquire(), chosen);
    EXPECT_TRUE(city.getTerritoryToAcquire()->canBeAcquiredByCity(city));
    // A tile the city may take is kept; one it may not makes it choose.
    Territory& near = at(5, 2);
    // The tile taken above may have been this very one, and a tile the city already holds cannot
    // be chosen again.
    if (near.canBeAcquiredByCity(city)) {
        city.setTerritoryToAcquire(&near);
        EXPECT_EQ(city.getTerritoryToAcquire(), &near);
    }
    // The city's own tile cannot be acquired, so the request is not kept and the city picks
    // another tile instead of being left with none.
    city.setTerritoryToAcquire(&at(3, 2));
    EXPECT_NE(city.getTerritoryToAcquire(), &at(3, 2));
    ASSERT_NE(city.getTerritoryToAcquire(), nullptr);
    // A richer tile is preferred at the same distance.
    Territory* rich = nullptr;
    // Without a break the loop ends on the last free tile at distance 2. Which one that is does
    // not matter, because the features added below make it the richest at that distance.
    for (Territory* each : at(3, 2).getNeighborsNearby()) {
        if (each->canBeAcquiredByCity(city) && world->getTileDistance(at(3, 2), *each) == 2) {
            rich = each;
        }
    }
    ASSERT_NE(rich, nullptr);
    rich->addFeature("Plains", 0);
    rich->addFeature("Hills", 0);
    // Null makes the city choose afresh, now that the features are in place.
    city.setTerritoryToAcquire(nullptr);
    EXPECT_EQ(city.getTerritoryToAcquire(), rich);
    // With growth the next tile is due once the population has caught up
    // with the tiles taken; without it, never.
    language->set("GUI/INFINITY", "Never");
    const double growth = city.getGrowthPerTurn();
    // std::stod throws on text that does not start with a number, so the caption is parsed only
    // where there is growth; the other branch expects the text set above.
    if (growth > 0.0) {
        EXPECT_GE(std::stod(city.getTerritoryAcquireTurnsLeft()), static_cast<double>(city.getGrowthTurnsLeft()));
    } else {
        EXPECT_EQ(city.getTerritoryAcquireTurnsLeft(), "Never");
    }
}

TEST_F(CityColonists, PlacementSourcesForTheComputerPlayers) {
    City& city = found(3, 2);
    at(4, 2).addFeature("Plains", 0);
    city.refreshHarvestableTerritories();
    city.allocateIdleColonists();
    // The counts follow one fixed source plus one for every started group of four colonists: 6
    // gives 1 + 2 = 3, 10 gives 1 + 3 = 4 and 255 gives 1 + 64 = 65.
    const struct Case {
        unsigned int population;
        std::size_t sources;
    } cases[] = {{1, 2}, {2, 2}, {6, 3}, {10, 4}, {255, 65}};
    for (const Case& c : cases) {
        city.setPopulation(c.population);
        std::vector<City::ResourceSource> sources;
        city.buildProductionScources(sources);
        ASSERT_EQ(sources.size(), c.sources) << c.population;
        EXPECT_EQ(sources[0].capacity, -1);
        EXPECT_DOUBLE_EQ(sources[0].baseYield, 2.0);
        for (std::size_t i = 1; i < sources.size(); ++i) {
            EXPECT_EQ(sources[i].capacity, 1);
            // The priorities grow by multiplication, and the 65 sources of the largest city must
            // not take them to infinity, where the strict comparison below could no longer hold.
            EXPECT_TRUE(std::isfinite(sources[i].priority)) << c.population << " #" << i;
            EXPECT_GT(sources[i].priority, sources[i - 1].priority) << c.population << " #" << i;
        }
        // Populations of 1 and 2 have no third source to compare. Where there is one, its priority
        // is 100 x 50 = 5000 times that of the first.
        if (sources.size() > 2) {
            EXPECT_DOUBLE_EQ(sources[2].priority, sources[0].priority * 100.0 * 50.0);
        }
    }
    std::vector<City::ResourceSource> food;
    city.buildFoodScources(food);
    // Every harvestable tile gives a source, also those without food: just (4, 2) has Plains here.
    EXPECT_EQ(food.size(), city.getHarvestableTerritories().size());
    std::vector<City::ResourceSource> research;
    city.buildResearchScources(research);
    ASSERT_EQ(research.size(), 1u);
    EXPECT_EQ(research[0].capacity, -1);
    // Sorting puts the lowest priority first.
    std::sort(food.begin(), food.end());
    EXPECT_LE(food.front().priority, food.back().priority);
}

TEST_F(CityColonists, NeighboursOfControlledLandAreSightedAndExplored) {
    City& city = found(3, 2);
    tarsune::world::SetByID<Territory> sighted;
    tarsune::world::SetByID<Territory> explored;
    city.buildSightedAndExploredTerritories(sighted, explored);
    EXPECT_EQ(sighted, explored);
    EXPECT_EQ(sighted.count(&at(3, 2)), 1u);
    // (5, 2) is not controlled but borders the ring at (4, 2), while (7, 5) borders no controlled
    // tile.
    EXPECT_EQ(sighted.count(&at(5, 2)), 1u);
    EXPECT_EQ(sighted.count(&at(7, 5)), 0u);
}

} // namespace
