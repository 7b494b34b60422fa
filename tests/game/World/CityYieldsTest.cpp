/*
 * Checks what a city yields per turn in food, minerals, production, research and credits, along
 * with the habitat, pollution and morale behind them. The fixture places one city among known
 * tiles, and set() gives it exact colonists, buildings and a policy, then refreshes it. The
 * getters return what the last refresh stored, so a test that changes the city, its tiles or its
 * owner's stock has to refresh before it reads. The expected numbers follow from a morale factor
 * of 1 + morale / 20 applied to what colonists gather.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/Serializer.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Player.h"
#include "game/World/ProductionItem.h"
#include "game/World/Territory.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/ControlTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::CityGrowthPolicy;
using tarsune::world::Territory;

// A city at (3, 2) with two plains and two hills in its ring. The owner's
// tax rate is 10, which gives 2 morale.
class CityYields : public tarsune::testing::ControlMapTest {
protected:
    void writeContent() override {
        // Brings a city of two farmers to morale 10: 2 from taxes, -0.8 from
        // the farmers' pollution.
        writeGame("Buildings/Shrine.xml", "<building cost=\"30\" upkeep=\"1\">" +
                                              tarsune::testing::effects("<morale add=\"8.8\"/>") + "</building>");
        // Adds 2 pollution wherever it is placed, which makes it easy to tell which tiles count
        // towards the city's total.
        writeGame("Features/Smog.xml",
                  "<feature type=\"Effect\">" + tarsune::testing::effects("<pollution add=\"2\"/>") + "</feature>");
    }

    void SetUp() override {
        ControlMapTest::SetUp();
        city = &found(3, 2);
        at(4, 2).addFeature("Plains", 0);
        at(3, 3).addFeature("Plains", 0);
        at(2, 2).addFeature("Hills", 0);
        at(3, 1).addFeature("Hills", 0);
        // The plains and hills were added after the founding, so the city has to look at its
        // surroundings again before it can harvest them.
        city->refreshHarvestableTerritories();
    }

    // Sets the pools, the buildings and the policy, and refreshes.
    void set(unsigned int farmers, unsigned int miners, unsigned int workers, unsigned int scientists,
             const std::vector<std::string>& buildings, unsigned int policy = CityGrowthPolicy::Grow) {
        // Rewrites the record in one go. The population is the sum of the four pools, so nobody is
        // left idle, and the old buildings are cleared, so a second call in the same test starts
        // from scratch.
        rewrite(*city, [&](City::Record& record) {
            record.farmers = farmers;
            record.miners = miners;
            record.workers = workers;
            record.scientists = scientists;
            record.population = farmers + miners + workers + scientists;
            record.growthPolicy = policy;
            record.buildings.clear();
            for (const std::string& name : buildings) {
                record.buildings.insert(&world->getBuildingTypeManager().get(name));
            }
        });
        // First settles which tiles may be harvested, then which of them are, since the second
        // choice depends on the first. The yields the tests read rely on both.
        city->refreshHarvestableTerritories();
        city->refreshHarvestingTerritories();
    }

    City* city = nullptr;
};

TEST_F(CityYields, FarmersHarvestAndMoraleScalesThem) {
    set(2, 0, 0, 0, {"Shrine"});
    // The city offers 8 and each of its two people takes 1, leaving 6. That surplus costs no
    // morale, so morale is 2 from taxes + 8.8 from the shrine - 0.8 from pollution = 10.
    EXPECT_DOUBLE_EQ(city->getHabitatFromCity(), 8.0);
    EXPECT_DOUBLE_EQ(city->getHabitatFromPopulation(), -2.0);
    EXPECT_DOUBLE_EQ(city->getHabitat(), 6.0);
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurnFromFood(), 0.8);
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurn(), 0.8);
    EXPECT_DOUBLE_EQ(city->getMoraleFromPollution(), -0.8);
    EXPECT_DOUBLE_EQ(city->getMoraleFromBuildings(), 8.8);
    EXPECT_DOUBLE_EQ(city->getMoraleFromHabitat(), 0.0);
    EXPECT_DOUBLE_EQ(city->getMorale(), 10.0);
    // Morale 10 harvests one and a half times what the farmers gather.
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromFarmers(), 4.0);
    // Two farmers gather 2 each, and the factor is 1 + 10 / 20 = 1.5. Morale adds 4 x 0.5 = 2 and
    // the gross is 6. Two people eat 2, so 4 remain.
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromMorale(), 2.0);
    EXPECT_DOUBLE_EQ(city->getGrossFoodPerTurn(), 6.0);
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromPopulation(), -2.0);
    EXPECT_DOUBLE_EQ(city->getFoodPerTurn(), 4.0);
    EXPECT_DOUBLE_EQ(city->getResearchPerTurn(), 0.0);
    // Taxes 2 x 2 x 0.1 x 10, raised by morale; the shrine's upkeep.
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromTaxes(), 4.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromMorale(), 2.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromBuildingUpkeep(), -1.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurn(), 5.0);
}

TEST_F(CityYields, AMirrorComputesTheYieldsOfTheCitiesItReads) {
    set(2, 0, 0, 0, {"Shrine"});
    // Sends the whole world through the serializer and looks the city up in the mirror by the same
    // id.
    orvek::core::Packet stream;
    world->getSerializer().serializeWorld(stream);
    mirror->getSerializer().deserialize(stream);
    const City& copy = mirror->getCityManager().get(city->getID());
    // Pins the server's own figure first, so that two cities yielding nothing could not pass as
    // equal.
    ASSERT_DOUBLE_EQ(city->getFoodPerTurn(), 4.0);
    EXPECT_DOUBLE_EQ(copy.getFoodPerTurn(), city->getFoodPerTurn());
    EXPECT_DOUBLE_EQ(copy.getGrossFoodPerTurn(), city->getGrossFoodPerTurn());
    EXPECT_DOUBLE_EQ(copy.getHabitat(), city->getHabitat());
    EXPECT_DOUBLE_EQ(copy.getMorale(), city->getMorale());
    EXPECT_DOUBLE_EQ(copy.getCreditsPerTurn(), city->getCreditsPerTurn());
    EXPECT_EQ(copy.getHarvestableTerritories().size(), city->getHarvestableTerritories().size());
}

TEST_F(CityYields, BuildingsCoefficientsConstantsAndMineralUse) {
    // Pollution 0.4 + 0.6 + 1.6 + 1 from the factory: morale 2 - 3.6, a
    // factor of 0.92 on every colonist.
    set(1, 1, 2, 0, {"Granary", "Factory"});
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurnFromBuildings(), 1.0);
    EXPECT_DOUBLE_EQ(city->getMorale(), -1.6);
    // Factors such as 0.92 have no exact binary form, and subtracting nearly equal numbers
    // magnifies the rounding. Sums of this kind are compared within 1e-12 instead of with the few
    // units in the last place that EXPECT_DOUBLE_EQ allows.
    EXPECT_NEAR(city->getFoodPerTurnFromMorale(), -0.16, 1e-12);
    // Food: 1 + 1.84 x 1.5; the granary's part 1 + 1.84 x 0.5.
    EXPECT_NEAR(city->getGrossFoodPerTurn(), 3.76, 1e-12);
    EXPECT_NEAR(city->getFoodPerTurnFromBuildings(), 1.92, 1e-12);
    // The gross of 3.76 less 4 for the four people.
    EXPECT_NEAR(city->getFoodPerTurn(), -0.24, 1e-12);
    // Production: 2 + 3.68 x 1.5, each point eating a mineral.
    EXPECT_DOUBLE_EQ(city->getProductionPerTurnFromWorkers(), 4.0);
    // Two workers make 4, and morale takes 8 percent of that, 0.32. The factory adds a constant 2
    // and half of the remaining 3.68, together 3.84, so the gross is 3.68 + 3.84 = 7.52.
    EXPECT_NEAR(city->getProductionPerTurnFromMorale(), -0.32, 1e-12);
    EXPECT_NEAR(city->getProductionPerTurnFromBuildings(), 3.84, 1e-12);
    EXPECT_NEAR(city->getGrossProductionPerTurn(), 7.52, 1e-12);
    EXPECT_NEAR(city->getGrossMineralsPerTurn(), 1.84, 1e-12);
    EXPECT_NEAR(city->getMineralsPerTurn(), 1.84 - 7.52, 1e-12);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromBuildingUpkeep(), -4.0);
    // The stock of 10 covers the shortfall: no penalty.
    EXPECT_DOUBLE_EQ(city->getProductionPerTurnFromMineralShortage(), 0.0);
    EXPECT_NEAR(city->getProductionPerTurn(), 7.52, 1e-12);
    // Without a stock the production shrinks to what the minerals cover.
    pilgrims->setMinerals(0);
    city->refreshHarvestingTerritories();
    // The miner brings 1.84 while 7.52 points want as many minerals. With no stock the missing
    // 5.68 comes off production, which leaves 1.84. The gross figure still shows production before
    // that cut.
    EXPECT_NEAR(city->getProductionPerTurnFromMineralShortage(), 1.84 - 7.52, 1e-12);
    EXPECT_NEAR(city->getProductionPerTurn(), 1.84, 1e-12);
    EXPECT_NEAR(city->getGrossProductionPerTurn(), 7.52, 1e-12);
}

TEST_F(CityYields, ScientistsAndTheirShare) {
    set(0, 0, 0, 2, {});
    // Pollution 0.4, morale 1.6: 4 research x 1.08.
    EXPECT_DOUBLE_EQ(city->getResearchPerTurnFromScientists(), 4.0);
    EXPECT_NEAR(city->getResearchPerTurnFromMorale(), 0.32, 1e-12);
    EXPECT_NEAR(city->getResearchPerTurn(), 4.32, 1e-12);
    std::vector<City::ResourceSource> sources;
    city->buildResearchScources(sources);
    ASSERT_EQ(sources.size(), 1u);
    // Two scientists yield 4.32 together, and the single entry holds half of it, the share of one.
    EXPECT_NEAR(sources[0].yield, 2.16, 1e-12);
}

TEST_F(CityYields, ARazedCityEatsNothingAndItsColonistsYieldNothing) {
    set(2, 1, 1, 1, {"Granary"}, CityGrowthPolicy::Raze);
    // At -20 the morale factor reaches 0. Morale may lie lower still, hence the bounds instead of
    // exact values, but the loss stops at what the colonists gather: -4 against the farmers' 4,
    // not more.
    EXPECT_LE(city->getMorale(), -20.0);
    EXPECT_LE(city->getMoraleFromRazing(), -20.0);
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromPopulation(), 0.0);
    // The colonists yield nothing; the granary's constant still counts.
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromFarmers(), 4.0);
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromMorale(), -4.0);
    EXPECT_DOUBLE_EQ(city->getGrossFoodPerTurn(), 1.0);
    EXPECT_DOUBLE_EQ(city->getGrossMineralsPerTurn(), 0.0);
    EXPECT_DOUBLE_EQ(city->getProductionPerTurn(), 0.0);
    EXPECT_DOUBLE_EQ(city->getResearchPerTurn(), 0.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromTaxes() + city->getCreditsPerTurnFromMorale(), 0.0);
    // A morale already below 0 drops by 20 more.
    set(2, 1, 1, 1, {"Factory"}, CityGrowthPolicy::Grow);
    const double growing = city->getMorale();
    // The factory's pollution is there to push morale below 0 even while the city grows. The
    // assertion secures that starting point, since the drop of exactly 20 is claimed for this
    // case.
    ASSERT_LT(growing, 0.0);
    set(2, 1, 1, 1, {"Factory"}, CityGrowthPolicy::Raze);
    EXPECT_DOUBLE_EQ(city->getMorale(), growing - 20.0);
}

TEST_F(CityYields, OnlyHarvestableLandCountsAndOnlyTheRingPollutes) {
    set(1, 0, 0, 0, {});
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurnFromTerritories(), 0.0);
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurn(), 0.4);
    // A tile of the ring pollutes through its features; the city's own not.
    at(2, 2).addFeature("Smog", 0);
    at(3, 2).addFeature("Smog", 0);
    city->refreshHarvestableTerritories();
    city->refreshHarvestingTerritories();
    // Both tiles carry Smog, worth 2 each, yet only the ring tile's 2 count. With 0.4 from the
    // farmer that makes 2.4.
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurnFromTerritories(), 2.0);
    EXPECT_DOUBLE_EQ(city->getPollutionPerTurn(), 2.4);
    // A polluted tile is not harvested: the farmer moves to the other plain.
    at(4, 2).addFeature("Pollution", 0);
    city->refreshHarvestableTerritories();
    // The farmer's old tile may have dropped out of the harvestable set, so colonists are assigned
    // again after that set is refreshed. Of two plains one is left: room for one farmer, gathering
    // 2.
    city->allocateIdleColonists();
    EXPECT_FALSE(city->hasHarvestableTerritory(at(4, 2)));
    EXPECT_EQ(city->getFarmersMax(), 1u);
    EXPECT_DOUBLE_EQ(city->getFoodPerTurnFromFarmers(), 2.0);
}

TEST_F(CityYields, CreditsInfTurnsProductionIntoCredits) {
    set(0, 0, 2, 0, {});
    // Read before the queue changes, so the credits can be checked against the production of the
    // same two workers. Each point turns into 8 credits. The city has no buildings, so no upkeep
    // enters the total further down.
    const double production = city->getProductionPerTurn();
    ASSERT_GT(production, 0.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromProduction(), 0.0);
    rewrite(*city, [this](City::Record& record) {
        record.productionQueue.push_back(tarsune::world::ProductionItem(*world, "CreditsInf"));
    });
    city->refreshHarvestingTerritories();
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurnFromProduction(), production * 8.0);
    EXPECT_DOUBLE_EQ(city->getCreditsPerTurn(),
                     city->getCreditsPerTurnFromTaxes() + city->getCreditsPerTurnFromMorale() + production * 8.0);
}

TEST_F(CityYields, ANativeHiveHasNoMoraleAndBreedsUntilDefended) {
    City& hive = found(7, 5, natives);
    // Runs the two passes that compute output, 0 and then 1. For the hive, production comes down
    // to the world's aggression modifier alone.
    hive.refreshResourceOutput(0);
    hive.refreshResourceOutput(1);
    EXPECT_EQ(hive.getMorale(), 0.0);
    EXPECT_EQ(hive.getPollutionPerTurn(), 0.0);
    EXPECT_EQ(hive.getResearchPerTurn(), 0.0);
    EXPECT_DOUBLE_EQ(hive.getProductionPerTurn(), world->getParameters().getAlienAggressionModifier());
    // Passes other than 0 and 1 change nothing.
    const double credits = city->getCreditsPerTurn();
    city->refreshResourceOutput(2);
    EXPECT_EQ(city->getCreditsPerTurn(), credits);
}

TEST_F(CityYields, TheManagerRefreshesOnlyThePlayersCities) {
    found(7, 5, natives);
    set(2, 0, 0, 0, {});
    const double food = city->getGrossFoodPerTurn();
    ASSERT_GT(food, 0.0);
    // The harvests are left empty; only the owner's refresh reads them.
    city->setFarmers(0);
    city->refreshHarvestableTerritories();
    // The farmers are gone, but the stored food must survive a refresh of the other player's
    // cities. Only the refresh for pilgrims recomputes it, and it drops to 0.
    world->getCityManager().refreshResourceOutput(*natives, 0);
    EXPECT_EQ(city->getGrossFoodPerTurn(), food);
    world->getCityManager().refreshResourceOutput(*pilgrims, 0);
    EXPECT_EQ(city->getGrossFoodPerTurn(), 0.0);
}

} // namespace
