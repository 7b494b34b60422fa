/*
 * Damages, razes, captures and removes cities and checks what is left behind: the population, the
 * events told to each player, the messages sent and the references other objects held to the city.
 * CityDamage covers the ways a city is hurt or changes hands, CityRemoval the operations and the
 * headquarters that must let go of a city that is gone, along with the frontier penalty and the
 * list orders. Where a city may be destroyed, a test takes its ID, tile or operation beforehand
 * and looks the city up by ID afterwards, because the reference to it can no longer be used.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "engine/Core/Packet.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/Serializer.h"
#include "tests/game/World/CityTurnTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::CityGrowthPolicy;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// Population damage, native attacks, razing and capture.
class CityDamage : public tarsune::testing::CityTurnMapTest {
protected:
    // The two powers are chosen against cities of five colonists: 3 cannot raze one and 8 does so
    // at any random draw.
    void writeContent() override {
        writeGame("Units/Beast3.xml", unitText("Trooper", "power=\"3\""));
        writeGame("Units/Beast8.xml", unitText("Trooper", "power=\"8\""));
        language->set("Units/Beast3", "Beast");
        language->set("Units/Beast8", "Brute");
    }

    // Puts a unit of the given type straight on the tile and hands it to the unit manager; the
    // caller gets a reference to the same object.
    Unit& beast(const std::string& type, Player& owner, Territory& where) {
        const tarsune::world::UnitSpec* spec = world->getUnitSpecManager().get(type, "None", "None", "None");
        auto* unit = new Unit(*world, *spec, where, owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    // Compares addresses and reads nothing through the pointer passed in, so it also works for a
    // city that has already been destroyed.
    bool exists(const City* city) {
        for (const City* each : world->getCityManager().getItems()) {
            if (each == city) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CityDamage, HealthDamageRoundsTheSurvivorsAndNamesTheSource) {
    struct Case {
        unsigned int population;
        double fraction;
        unsigned int remaining;
        const char* loss;
    };
    // 5 - 2.5 rounds up to 3; 3 - 2.5 leaves 0.5, which rounds to 1.
    for (const Case& c : {Case{5, 0.5, 3, "2.5"}, Case{3, 2.5 / 3.0, 1, "2.5"}, Case{8, 0.25, 6, "2"}}) {
        SCOPED_TRACE(c.population);
        // All cases share one world, so the events of the case before have to go or the count of
        // one below would fail.
        world->getEventManager().deleteAll(true);
        City& city = found(*ada, 2, 2, c.population);
        // Cleared after the founding, so that the messages counted below come from the damage.
        messages.clear();
        city.sufferHealthDamage(c.fraction, "Operations/Scan", bot, true);
        EXPECT_EQ(city.getPopulation(), c.remaining);
        EXPECT_GE(messages.count(WorldMessage::TERRITORY_CHANGED), 1u);
        EXPECT_GE(messages.count(WorldMessage::CITY_CHANGED), 1u);
        const auto damaged = events(Event::CityDamagedByOther, *ada);
        ASSERT_EQ(damaged.size(), 1u);
        // The event carries the source as the key that was passed in, and the colonists who
        // survived as text.
        EXPECT_EQ(damaged[0]->getStrings()[1], "Operations/Scan");
        EXPECT_EQ(damaged[0]->getStrings()[3], std::to_string(c.remaining));
        EXPECT_EQ(damaged[0]->getData().getData().size(), 4u);
        // Frees the tile, as the next case founds its city at (2, 2) again.
        world->getCityManager().remove(city.getID(), true);
    }
    // The owner's own damage is told as such.
    City& own = found(*ada, 2, 2, 4);
    // The same call with the owner as the one who does the damage: it gives the other event type.
    own.sufferHealthDamage(0.5, "GUI/Test", ada, true);
    EXPECT_EQ(events(Event::OtherDamagedCity, *ada).size(), 1u);
}

TEST_F(CityDamage, AWipedOutPopulationRazesOnlyWhereAllowed) {
    City& kept = found(*ada, 2, 2, 4);
    // The last argument decides whether losing everyone also ends the city. With false it stays on
    // the map with a population of 0.
    kept.sufferHealthDamage(1.0, "GUI/Test", bot, false);
    EXPECT_TRUE(exists(&kept));
    EXPECT_EQ(kept.getPopulation(), 0u);

    City* razed = &found(*ada, 5, 3, 4);
    // Tile and ID are taken before the damage, since razed points to nothing usable afterwards.
    Territory& standing = tile(*world, 5, 3);
    const unsigned int id = razed->getID();
    messages.clear();
    razed->sufferHealthDamage(1.0, "Operations/Scan", bot, true);
    // The city is gone from the manager and from its tile, and the tile is under no city's control
    // any more.
    EXPECT_EQ(world->getCityManager().contains(id), nullptr);
    EXPECT_EQ(standing.getCity(), nullptr);
    EXPECT_EQ(standing.getControllingCity(), nullptr);
    EXPECT_EQ(messages.count(WorldMessage::CITY_REMOVED), 1u);
    EXPECT_TRUE(ada->getRevealedTerritories().count(&standing) == 1);
    const auto told = events(Event::CityRazedByOther, *ada);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->getStrings()[1], "Operations/Scan");
    // Only the owner's own razing gives the second event.
    EXPECT_TRUE(events(Event::OtherRazedCity, *ada).empty());
}

TEST_F(CityDamage, OperationPowerIsAShareOfThePopulationsPower) {
    City& city = found(*ada, 2, 2, 8);
    auto* operation = new tarsune::world::Operation(*world, world->getOperationTypeManager().get("Scan"), *bot);
    world->getOperationManager().add(operation);
    // Half of the population is lost: a power of 4.0 against the 8 that eight colonists stand for
    // is a share of 0.5, and 8 x 0.5 = 4 remain. No source is passed here; the event takes its
    // name from the operation.
    city.sufferOperationPowerDamage(4.0, *operation, true);
    EXPECT_EQ(city.getPopulation(), 4u);
    const auto damaged = events(Event::CityDamagedByOther, *ada);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0]->getStrings()[1], "Operations/Scan");
}

TEST_F(CityDamage, NativeAttackersDieOnAStrongCityAndRazeAWeakOne) {
    City& strong = found(*ada, 2, 2, 5);
    Unit& weak = beast("Beast3", *natives, tile(*world, 2, 3));
    // The damage is random, between 2.25 and 3.75, so 1.25 to 2.75 colonists are left before
    // rounding and the test can check a range but no exact number.
    strong.sufferPowerDamage(weak);
    // 3 x [0.75, 1.25) leaves 1 to 3 colonists of 5.
    EXPECT_GE(strong.getPopulation(), 1u);
    EXPECT_LE(strong.getPopulation(), 3u);
    EXPECT_TRUE(weak.isDestroyed());
    const auto attacked = events(Event::CityAttackedByUnit, *ada);
    ASSERT_EQ(attacked.size(), 1u);
    EXPECT_EQ(attacked[0]->getStrings()[3], std::to_string(strong.getPopulation()));

    City* doomed = &found(*ada, 5, 3, 5);
    const unsigned int id = doomed->getID();
    Unit& brute = beast("Beast8", *natives, tile(*world, 5, 4));
    // Even the lowest draw, 8 x 0.75 = 6, is more than the five colonists, so the city falls
    // whatever the random numbers are.
    doomed->sufferPowerDamage(brute);
    EXPECT_EQ(world->getCityManager().contains(id), nullptr);
    // The brute outlives the fight but is hurt by it, while the weaker beast above died.
    EXPECT_FALSE(brute.isDestroyed());
    EXPECT_LT(brute.getHealth(), 1.0);
    ASSERT_EQ(events(Event::CityRazedByUnit, *ada).size(), 1u);
    // The brute goes by its type's name: the event names it by that name's key.
    EXPECT_EQ(events(Event::CityRazedByUnit, *ada)[0]->getStrings()[1], "Units/Beast8");
    EXPECT_EQ(events(Event::FlavorCityRazedByAliens, *ada).size(), 1u);
}

// Each city the natives raze has a report of its own that names it, also
// when two fall in one turn.
TEST_F(CityDamage, EachCityTheNativesRazeHasItsOwnReportNamingIt) {
    // One colonist is less than the weakest blow of a brute, so both cities fall for sure.
    City& first = found(*ada, 2, 2, 1);
    City& second = found(*ada, 6, 2, 1);
    first.setName("Avalon");
    second.setName("Brightwater");
    beast("Beast8", *natives, tile(*world, 2, 3));
    beast("Beast8", *natives, tile(*world, 6, 3));
    // The units are copied to a list before the attacks, so that the loop over the player's units
    // is over when the fighting changes anything. Either brute may strike either city, as both are
    // of one type and the damage call takes no position.
    std::vector<Unit*> raiders;
    for (Unit* unit : natives->getUnits()) {
        raiders.push_back(unit);
    }
    ASSERT_EQ(raiders.size(), 2u);
    first.sufferPowerDamage(*raiders[0]);
    second.sufferPowerDamage(*raiders[1]);
    ASSERT_EQ(events(Event::CityRazedByUnit, *ada).size(), 2u);
    const auto reports = events(Event::FlavorCityRazedByAliens, *ada);
    ASSERT_EQ(reports.size(), 2u);
    // The reports stand in the order in which the cities fell, and the name is the one string each
    // of them carries.
    EXPECT_EQ(reports[0]->getStrings(), std::vector<std::string>{"Avalon"});
    EXPECT_EQ(reports[1]->getStrings(), std::vector<std::string>{"Brightwater"});
}

TEST_F(CityDamage, TheRazeOrderEndsACityAtPopulationZero) {
    City* city = &found(*ada, 2, 2, 0);
    const unsigned int id = city->getID();
    city->process(1);
    // An empty city alone is not razed by its turn; it takes the raze policy set next.
    EXPECT_NE(world->getCityManager().contains(id), nullptr);
    city->setGrowthPolicy(CityGrowthPolicy::Raze);
    city->process(1);
    EXPECT_EQ(world->getCityManager().contains(id), nullptr);
    // Ada is both the owner and the one who gave the order, so she is told from both sides, and
    // both events name the order as the source.
    for (unsigned int type : {Event::CityRazedByOther, Event::OtherRazedCity}) {
        const auto told = events(type, *ada);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0]->getStrings()[1], "GUI/RazeOrder");
    }
}

TEST_F(CityDamage, CaptureMovesTheCityAndRecaptureForgivesThePenalty) {
    City& first = found(*ada, 2, 2, 4);
    City& last = found(*ada, 5, 3, 4);
    first.addProduction("Farm");
    first.setProduction(12.0);
    // Ada still holds the second city at this point, so the capture costs the city its queue and
    // its stored production but eliminates nobody.
    first.setPlayer(bot);
    EXPECT_EQ(first.getPlayer(), bot);
    EXPECT_DOUBLE_EQ(first.getMoraleFromTakeover(), -20.0);
    EXPECT_TRUE(first.getProductionQueue().empty());
    EXPECT_DOUBLE_EQ(first.getProductionLeftOver(), 0.0);
    EXPECT_EQ(events(Event::FlavorLostCityControl, *ada).size(), 1u);
    EXPECT_EQ(events(Event::FlavorEnemyCityCaptured, *bot).size(), 1u);
    EXPECT_TRUE(events(Event::FlavorEliminatedFaction, *bot).empty());
    // A captured city sells nothing while the penalty runs.
    first.addBuilding(building("Farm"));
    EXPECT_FALSE(first.canSell(building("Farm")));

    // Ada takes it back before the penalty ran out: no penalty.
    first.setPlayer(ada);
    EXPECT_DOUBLE_EQ(first.getMoraleFromTakeover(), 0.0);

    // The last city of a player: the captor also eliminated a faction.
    first.setPlayer(bot);
    // Now both of Ada's cities are gone. The capture of the first one again does not count as an
    // elimination, which is why exactly one event is expected.
    last.setPlayer(bot);
    EXPECT_EQ(events(Event::FlavorEliminatedFaction, *bot).size(), 1u);

    // The penalty recovers by 2 a turn, then the owner becomes the one it was
    // taken from.
    for (int turn = 0; turn < 10; ++turn) {
        EXPECT_EQ(last.getPlayerTakenFrom(), ada);
        last.cooldown();
    }
    EXPECT_DOUBLE_EQ(last.getMoraleFromTakeover(), 0.0);
    last.cooldown();
    EXPECT_EQ(last.getPlayerTakenFrom(), bot);
}

TEST_F(CityDamage, AHiveRazedByAUnitRewardsItsPlayer) {
    City* hive = &found(*natives, 2, 2, 2, "Hive");
    const unsigned int id = hive->getID();
    Unit& hunter = beast("Beast3", *ada, tile(*world, 2, 3));
    // A unit that captures a hive destroys it instead of taking it over. Its player gets a report
    // of the hive, and the natives are not told of a razed city.
    tile(*world, 2, 2).captureCity(hunter);
    EXPECT_EQ(world->getCityManager().contains(id), nullptr);
    EXPECT_EQ(events(Event::FlavorHiveCleared, *ada).size(), 1u);
    EXPECT_TRUE(events(Event::CityRazedByUnit, *natives).empty());
}

} // namespace

namespace {

using tarsune::world::City;
using tarsune::world::Operation;

class CityRemoval : public tarsune::testing::CityTurnMapTest {
protected:
    // Finds the operations tied to a city by comparing pointers. Null entries are skipped before
    // they are read.
    std::vector<Operation*> grantedBy(const City& city) {
        std::vector<Operation*> found;
        for (Operation* operation : world->getOperationManager().getItems()) {
            if (operation != nullptr && operation->getCity() == &city) {
                found.push_back(operation);
            }
        }
        return found;
    }
};

TEST_F(CityRemoval, ARazedCityLeavesNoOperationPointingAtIt) {
    City& city = found(*ada, 3, 3, 4);
    tarsune::world::BuildingType& silo = building("Silo");
    city.addBuilding(silo);
    // Completing the cooldown is what creates the operation, tied to both the city and the
    // building; while that tie lasts the silo counts as charged.
    silo.cooldownComplete(city);
    const std::vector<Operation*> granted = grantedBy(city);
    ASSERT_EQ(granted.size(), 1u);
    Operation& scan = *granted.front();
    ASSERT_TRUE(silo.isCharged(city));

    // The operation itself outlives the city. Both of its references have to be cleared, or the
    // save below would read a city that is gone.
    city.raze(nullptr, "GUI/RazeOrder", ada);
    EXPECT_EQ(scan.getCity(), nullptr);
    EXPECT_EQ(scan.getBuildingType(), nullptr);
    // The next save writes the operation without a city.
    orvek::core::Packet packet;
    scan.serialize(packet, tarsune::world::Serializer::Pass::REFERENCES);
    const std::string bytes = packet.getData();
    ASSERT_EQ(bytes.size(), 6u);
    // char may be signed, in which case the byte would read as -1 and not match 0xFF without the
    // cast.
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0xFF);
    EXPECT_EQ(bytes[5], '\0');
    // A new city of the same owner is not charged by it.
    City& next = found(*ada, 5, 3, 4);
    next.addBuilding(silo);
    EXPECT_FALSE(silo.isCharged(next));
}

TEST_F(CityRemoval, ACityRemovedByARecordLeavesNoHeadquartersBehind) {
    City& city = found(*ada, 3, 3, 4);
    // The building is not added to the city here; completing its cooldown is enough to grant the
    // operation.
    building("Silo").cooldownComplete(city);
    ASSERT_EQ(ada->getHeadquarters(), &city);
    const unsigned int id = city.getID();
    ASSERT_EQ(grantedBy(city).size(), 1u);
    // Fetched now, because grantedBy() finds nothing by the city once the tie is cut.
    Operation* scan = grantedBy(city).front();
    // A city removal: object 0, pass 0, the city's ID, no body.
    std::string removal = {'\0', '\0', static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    orvek::core::Packet packet(removal);
    world->getSerializer().deserialize(packet);
    EXPECT_EQ(world->getCityManager().contains(id), nullptr);
    EXPECT_EQ(ada->getHeadquarters(), nullptr);
    EXPECT_EQ(scan->getCity(), nullptr);
}

TEST_F(CityRemoval, TheFrontierPenaltyGrowsWithTheDistanceFromHeadquarters) {
    City& capital = found(*ada, 0, 0, 4);
    City& frontier = found(*ada, 4, 0, 4);
    // The first city founded is the headquarters, so the order of the two calls above matters.
    ASSERT_EQ(ada->getHeadquarters(), &capital);
    EXPECT_DOUBLE_EQ(capital.getFrontierPenalty(), 0.0);
    const double distance = world->getTileDistance(*capital.getTerritory(), *frontier.getTerritory());
    ASSERT_GT(distance, 0.0);
    // What is left of 1 halves every 16 tiles: a distance of 4 gives a penalty of about 0.16, one
    // of 16 gives 0.5.
    EXPECT_NEAR(frontier.getFrontierPenalty(), 1.0 - std::pow(0.5, distance / 16.0), 1e-12);
    // Without a headquarters there is nothing to measure from, and the penalty is 0.
    ada->setHeadquarters(nullptr, false);
    EXPECT_DOUBLE_EQ(frontier.getFrontierPenalty(), 0.0);
}

TEST_F(CityRemoval, ListOrdersCompareTheirValueThenTheName) {
    // Two hives whose values all stand at 0: the names decide.
    City& hive = found(*natives, 0, 3, 2, "Hive");
    City& nest = found(*natives, 4, 3, 2, "Hive");
    ASSERT_LT(hive.getName(), nest.getName());
    // Each order is a type of its own; lambdas without a capture convert to plain function
    // pointers, so that all fit in one table.
    const struct {
        const char* name;
        bool (*less)(const City*, const City*);
    } predicates[] = {
        {"credits", [](const City* a, const City* b) { return City::LessByCredits()(a, b); }},
        {"food", [](const City* a, const City* b) { return City::LessByFood()(a, b); }},
        {"growth", [](const City* a, const City* b) { return City::LessByGrowth()(a, b); }},
        {"habitat", [](const City* a, const City* b) { return City::LessByHabitat()(a, b); }},
        {"minerals", [](const City* a, const City* b) { return City::LessByMinerals()(a, b); }},
        {"morale", [](const City* a, const City* b) { return City::LessByMorale()(a, b); }},
        {"pollution", [](const City* a, const City* b) { return City::LessByPollution()(a, b); }},
        {"production", [](const City* a, const City* b) { return City::LessByProduction()(a, b); }},
        {"research", [](const City* a, const City* b) { return City::LessByResearch()(a, b); }},
        {"population", [](const City* a, const City* b) { return City::LessByPopulation()(a, b); }},
    };
    for (const auto& p : predicates) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.less(&hive, &nest));
        EXPECT_FALSE(p.less(&nest, &hive));
        // A city must not come before itself: std::sort needs a strict order and has undefined
        // behaviour without one.
        EXPECT_FALSE(p.less(&hive, &hive));
    }
    // The value decides before the name.
    City& large = found(*natives, 0, 0, 6, "Hive");
    // By name alone the large city would come first, so the result below can only come from the
    // population, 2 against 6.
    ASSERT_LT(large.getName(), nest.getName());
    EXPECT_TRUE(City::LessByPopulation()(&nest, &large));
    EXPECT_FALSE(City::LessByPopulation()(&large, &nest));
}

} // namespace
