/*
 * Checks the figures a Player derives from what it owns: growth threshold from city population,
 * shares of pooled growth, credits from unit upkeep, conversion capacity and morale from the tax
 * rate. Cities and units are given their owner and then added to the world's managers, and the
 * player's getters are read afterwards. A second player's holdings are mixed in to show that they
 * are left out.
 */
#include "game/World/Player.h"

#include <string>

#include <gtest/gtest.h>

#include "game/World/Attribute.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "tests/game/World/ResearchTesting.h"

namespace {

using tarsune::world::Attribute;
using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Unit;

// Ada's and Bo's cities and units on the research fixture's map.
class PlayerEconomy : public tarsune::testing::ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        loadResearchWorld();
    }

    // The city gets no territory; owner and population are what the growth tests depend on.
    City& addCity(Player& owner, unsigned int population) {
        auto* city = new City(*world);
        city->setPlayer(&owner);
        city->setPopulation(population);
        world->getCityManager().add(city);
        return *city;
    }

    Unit& addUnit(Player& owner) {
        auto* unit = new Unit(*world);
        unit->setPlayer(&owner);
        unit->setTerritory(&tile(*world, 1, 1));
        world->getUnitManager().add(unit);
        return *unit;
    }
};

TEST_F(PlayerEconomy, GrowthThresholdFollowsThePopulationAndThePace) {
    // Populations are summed over the cities before the threshold is worked out: {4, 6} counts as
    // 10 and gives 48. At that same population, pace 0 gives 24 and pace 2 gives 72, half and one
    // and a half times the value at pace 1.
    const struct {
        std::vector<unsigned int> cities;
        unsigned int pace;
        double threshold;
    } cases[] = {
        {{}, 1, 0.0},        {{1}, 1, 6.0},   {{4, 6}, 1, 48.0}, {{50}, 1, 111.0},
        {{200, 55}, 1, 120.0}, {{10}, 0, 24.0}, {{10}, 2, 72.0},
    };
    for (const auto& c : cases) {
        // A new player for each case, since cities of earlier cases stay in the world and would
        // add to the population.
        Player& owner = *addPlayer("P");
        double population = 0.0;
        for (unsigned int size : c.cities) {
            addCity(owner, size);
            population += size;
        }
        // Another player's city counts for that player alone.
        addCity(*other, 7);
        world->getParameters().setPace(c.pace);
        EXPECT_DOUBLE_EQ(owner.getPopulation(), population);
        EXPECT_DOUBLE_EQ(owner.getGrowthThreshold(), c.threshold) << population << " at pace " << c.pace;
    }
}

TEST_F(PlayerEconomy, GrowthPoolSharesByWeight) {
    Player::GrowthPool& pool = player->getGrowthPool();
    EXPECT_DOUBLE_EQ(pool.getGrowth(5.0), 0.0) << "nothing pooled";
    pool.addGrowth(10.0, 2.0);
    pool.addGrowth(20.0, 3.0);
    // The pool holds 30 growth over a total weight of 5, so one unit of weight earns 6.
    EXPECT_DOUBLE_EQ(pool.getGrowth(1.0), 6.0);
    // Shares for the weights that were added, 12 and 18, hand out the pool exactly.
    EXPECT_DOUBLE_EQ(pool.getGrowth(2.0) + pool.getGrowth(3.0), 30.0);
    // Growth without weight shares nothing rather than dividing by zero.
    pool.clear();
    pool.addGrowth(10.0, 0.0);
    EXPECT_DOUBLE_EQ(pool.getGrowth(1.0), 0.0);
    pool.clear();
    EXPECT_DOUBLE_EQ(pool.getGrowth(1.0), 0.0);
}

TEST_F(PlayerEconomy, UnitUpkeepAndConversions) {
    EXPECT_DOUBLE_EQ(player->getCreditsPerTurnFromUnitUpkeep(), 0.0);
    addUnit(*player);
    addUnit(*player);
    Unit& lost = addUnit(*player);
    addUnit(*other);
    lost.kill();
    // Trooper0 costs 1 a turn; a destroyed unit costs nothing.
    EXPECT_DOUBLE_EQ(player->getCreditsPerTurnFromUnitUpkeep(), -2.0);
    // With no cities, the upkeep of the two living units is the whole balance.
    EXPECT_DOUBLE_EQ(player->getCreditsPerTurn(false), -2.0);
    EXPECT_EQ(player->getConversionsCap(), 0u);

    // What the owner's faction grants makes every unit a converter.
    writeGame("Factions/Seers.xml",
              "<faction color=\"Blue\">" + effects("<attribute add=\"" + Attribute::CONVERT_NATIVE + "\"/>") +
                  "</faction>");
    // The faction file must be on disk before the world is made and loaded again, so that the
    // player created below can name Seers. From here on the test uses seer, not the players set up
    // for the earlier world.
    makeWorld(true);
    load();
    world->getGenerator().generateTerritories();
    Player& seer = *new Player(*world, "S", "Seers");
    world->getPlayerManager().add(&seer);
    addUnit(seer);
    addUnit(seer);
    // Two units, each a converter through the faction's attribute, give a cap of 2; with none
    // converted, both remain available.
    EXPECT_EQ(seer.getConversionsCap(), 2u);
    EXPECT_EQ(seer.getConversionsCount(), 0u);
    EXPECT_EQ(seer.getConversionsAvailable(), 2);
}

TEST_F(PlayerEconomy, MoraleFromTaxes) {
    const struct {
        unsigned int rate;
        // Each tax point costs half a point of morale, starting from 7: a rate of 10 gives 7 - 5 =
        // 2, a rate of 14 breaks even, and 20 gives 7 - 10 = -3. The result is not clamped at
        // zero.
        double morale;
    } cases[] = {{0, 7.0}, {10, 2.0}, {14, 0.0}, {15, -0.5}, {20, -3.0}};
    for (const auto& c : cases) {
        Player::Record record;
        record.identity = true;
        record.taxRate = c.rate;
        player->apply(record);
        EXPECT_DOUBLE_EQ(player->getMoraleFromTaxes(), c.morale) << c.rate;
    }
}

} // namespace
