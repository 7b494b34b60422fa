/*
 * These tests drive a city's production from queue edits through produce() to finished buildings,
 * units and operations, and also cover purchases, sales, cooldowns and turn estimates. Most tests
 * store an amount chosen so that the turn's own production brings it to a known total, then
 * compare the queue, the left over, the progress kept by item name, the owner's credits and the
 * raised events. Stored production lives in two places, a general left over and a map keyed by
 * item name, and many expectations turn on which of them holds it. setProduction is overloaded: a
 * number sets the left over, while a name replaces the head of the queue.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/ProductionItem.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "tests/game/World/CityTurnTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::WorldMessage;

// The queue's data names, head first.
using tarsune::testing::queueOf;

// Returns -1 when the city has no entry under the name, which keeps a missing entry apart from a
// stored 0. Callers that add the result to a sum must clamp it to 0 first.
double kept(const City& city, const std::string& name) {
    const auto found = city.getProductionProgress().find(name);
    return found == city.getProductionProgress().end() ? -1.0 : found->second;
}

// Matches a part of a line, so whatever the log puts around a message does not matter.
bool logged(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class CityProduction : public tarsune::testing::CityTurnMapTest {
protected:
    void SetUp() override {
        CityTurnMapTest::SetUp();
        // The turn estimates return this text when an item will never be done, so the tests can
        // compare with "oo".
        language->set("GUI/INFINITY", "oo");
        // A unit needs a name in the language table to be produced; the Ghost unit further down
        // shows what happens without one.
        language->set("Units/Pod", "Pod");
    }

    const tarsune::world::Producable& producable(const std::string& name) {
        items.emplace_back(*world, name);
        return items.back().getProducable();
    }

    // Holds the items made by producable(), so that they live as long as the fixture and not just
    // for the call that made them.
    std::vector<tarsune::world::ProductionItem> items;
};

TEST_F(CityProduction, QueueEditsRefuseBadNamesAndIndices) {
    // The last argument of found() is the city's population, here 3.
    City& city = found(*ada, 2, 2, 3);
    city.addProduction("Farm");
    city.addProduction("Scan");
    // Setting by name replaces the head and leaves the rest: Farm, Scan becomes Silo, Scan.
    city.setProduction("Silo");
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Scan"}));
    EXPECT_THROW(city.addProduction("Nothing"), orvek::core::Exception);
    EXPECT_THROW(city.setProduction("Nothing"), orvek::core::Exception);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Scan"}));
    // With two entries, index 2 is one past the end. A bad index is logged and ignored, whereas an
    // unknown name throws.
    city.removeProduction(2);
    EXPECT_TRUE(logged(logLines(), "Invalid item ID \"2\"."));
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Scan"}));
    city.removeProduction(0);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Scan"}));
    city.clearProduction();
    // On an empty queue there is no head to replace, so the item simply becomes the first entry.
    city.setProduction("Farm");
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Farm"}));
    // Queue edits announce nothing; the command readers do.
    EXPECT_EQ(messages.count(WorldMessage::CITY_CHANGED), 0u);
}

TEST_F(CityProduction, CompletionCarriesTheSurplusAndRaisesTheEvent) {
    City& city = found(*ada, 2, 2, 3);
    const double perTurn = city.getProductionPerTurn();
    // An empty queue stores nothing.
    city.setProduction(55.0);
    // The left over stays at exactly 55, so the turn's production is not added to it when nothing
    // is queued.
    city.produce();
    EXPECT_DOUBLE_EQ(city.getProductionLeftOver(), 55.0);

    city.addProduction("Farm");
    city.addProduction("Scan");
    city.produce();
    EXPECT_EQ(city.getBuildings().count(&building("Farm")), 1u);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Scan"}));
    // The farm costs 40, so 15 of the stored 55 remain, plus the turn's production. The rest waits
    // as left over and is not lost with the finished item.
    EXPECT_DOUBLE_EQ(city.getProductionLeftOver(), 55.0 + perTurn - 40.0);
    const auto done = events(Event::BuildingProductionComplete, *ada);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->getStrings(), (std::vector<std::string>{city.getName(), "Farm"}));
    EXPECT_EQ(done[0]->getData().getData().size(), 6u);
    EXPECT_GE(messages.count(WorldMessage::CITY_CHANGED), 1u);

    // The operation completes once its 25 are there.
    city.setProduction(25.0 - perTurn);
    city.produce();
    ASSERT_TRUE(city.getProductionQueue().empty());
    ASSERT_EQ(ada->getOperations().size(), 1u);
    EXPECT_EQ(ada->getOperations()[0]->getType().getName(), "Scan");
    EXPECT_EQ(events(Event::OperationProductionComplete, *ada).size(), 1u);
}

TEST_F(CityProduction, AHumanKeepsProgressByNameAComputerPlayerCarriesItAlong) {
    struct Case {
        Player* owner;
        double farmKept;
        double leftOverAfterSwitch;
    };
    City& human = found(*ada, 2, 2, 3);
    City& computer = found(*bot, 5, 3, 3);
    for (City* city : {&human, &computer}) {
        SCOPED_TRACE(city->getPlayer()->getName());
        const double perTurn = city->getProductionPerTurn();
        // The turn brings the total to 20, half of the farm's 40, so the item stays unfinished and
        // the test can see where its progress is kept.
        city->setProduction(20.0 - perTurn);
        city->addProduction("Farm");
        city->produce();
        // The same 20 points end up in different places. For the human they move to the farm's
        // entry and the left over drops to 0; for the computer player they stay in the left over
        // and no entry appears.
        if (city == &human) {
            EXPECT_DOUBLE_EQ(kept(*city, "Farm"), 20.0);
            EXPECT_DOUBLE_EQ(city->getProductionLeftOver(), 0.0);
        } else {
            EXPECT_DOUBLE_EQ(kept(*city, "Farm"), -1.0);
            EXPECT_DOUBLE_EQ(city->getProductionLeftOver(), 20.0);
        }
        // getProduction() counts both places for the head of the queue, so it reports 20 for
        // either owner.
        EXPECT_DOUBLE_EQ(city->getProduction(), 20.0);
        // A switch to the operation: the human's farm progress stays behind
        // under its name; switching back restores it.
        city->setProduction("Scan");
        // The human's 20 belong to the farm and do not count for the scan, while the computer
        // player's left over counts for whatever is at the head.
        EXPECT_DOUBLE_EQ(city->getProduction(), city == &human ? 0.0 : 20.0);
        city->setProduction("Farm");
        EXPECT_DOUBLE_EQ(city->getProduction(), 20.0);
    }
}

TEST_F(CityProduction, InfiniteProducablesConsumeTheTurnsProduction) {
    City& city = found(*ada, 2, 2, 3);
    city.setProduction(30.0);
    city.addProduction("CreditsInf");
    city.produce();
    // Both the 30 stored before and the turn's own production are used up. The item stays at the
    // head and gets no progress entry, since it has no cost to work towards.
    EXPECT_DOUBLE_EQ(city.getProductionLeftOver(), 0.0);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"CreditsInf"}));
    EXPECT_TRUE(city.getProductionProgress().empty());
}

TEST_F(CityProduction, ColonizersCostAColonistAndWaitForOne) {
    City& city = found(*ada, 2, 2, 9);
    ASSERT_EQ(city.getTier(), 1u);
    // The text before the first dash is the design's name and is empty here; the part after it
    // describes the unit.
    city.setProduction("-Pod+Nothing+None+None");
    city.setProduction(30.0 - city.getProductionPerTurn());
    city.produce();
    // Making the unit takes one colonist, from 9 to 8, and the city's tier stays as it was.
    EXPECT_EQ(city.getPopulation(), 8u);
    EXPECT_EQ(city.getTier(), 1u);
    const auto made = events(Event::UnitProductionComplete, *ada);
    ASSERT_EQ(made.size(), 1u);
    // The event's data starts with the unit's ID in two bytes, low byte first.
    tarsune::world::Unit& unit = world->getUnitManager().get(made[0]->getData().getData()[0] |
                                                             (made[0]->getData().getData()[1] << 8));
    EXPECT_EQ(unit.getTerritory(), city.getTerritory());
    EXPECT_EQ(unit.getPlayer(), ada);
    EXPECT_EQ(made[0]->getStrings().size(), 3u);
    EXPECT_GE(messages.count(WorldMessage::UNIT_CREATED), 1u);

    // A named design gives the unit its name.
    City& empty = found(*ada, 5, 3, 0);
    empty.setProduction("Settler-Pod+Nothing+None+None");
    empty.setProduction(40.0 - empty.getProductionPerTurn());
    empty.produce();
    EXPECT_EQ(events(Event::UnitProductionComplete, *ada).size(), 1u);
    EXPECT_EQ(queueOf(empty), (std::vector<std::string>{"Settler-Pod+Nothing+None+None"}));
    // Nothing made, nothing paid.
    EXPECT_DOUBLE_EQ(empty.getProductionLeftOver(), 40.0);
    // A single colonist is enough to release the waiting item on the next produce(), and the unit
    // takes that last one, leaving 0.
    empty.setPopulation(1);
    empty.produce();
    ASSERT_EQ(events(Event::UnitProductionComplete, *ada).size(), 2u);
    // The second string of the event is the unit's name, taken from the part before the dash.
    EXPECT_EQ(events(Event::UnitProductionComplete, *ada)[1]->getStrings()[1], "Settler");
    EXPECT_EQ(empty.getPopulation(), 0u);
}

// A unit that sees farther than its city: what it sees is its owner's as
// soon as it is made, as a rebuild of the owner's sight (which loading a
// saved game makes) finds it, and not only from the owner's next turn.
class CityProductionOfAScout : public CityProduction {
protected:
    void writeContent() override {
        writeGame("Units/Scout.xml", unitText("Colonizer", "cost=\"30\" sight=\"4\""));
        // No name in the language table.
        writeGame("Units/Ghost.xml", unitText("Colonizer", "cost=\"30\""));
    }

    void SetUp() override {
        CityProduction::SetUp();
        language->set("Units/Scout", "Scout");
    }
};

TEST_F(CityProductionOfAScout, ANewUnitsViewIsItsOwnersAtOnce) {
    City& city = found(*ada, 2, 2, 3);
    // Rebuilds the owner's sight first, so that the set taken next holds what the city alone shows
    // and any growth comes from the unit.
    ada->setSightedTerritories();
    const std::set<unsigned int> before = ada->getExploredTerritoriesByID();
    // If the city already saw the whole map, the new unit could add nothing and the comparison
    // below would prove nothing.
    ASSERT_LT(before.size(), world->getTerritoryManager().getItems().size()) << "the city sees the whole map";
    city.setProduction("-Scout+Nothing+None+None");
    city.setProduction(30.0 - city.getProductionPerTurn());
    city.produce();
    ASSERT_EQ(events(Event::UnitProductionComplete, *ada).size(), 1u);
    const std::set<unsigned int> made = ada->getExploredTerritoriesByID();
    EXPECT_GT(made.size(), before.size());
    // A full rebuild must find the same set as the one right after production. A difference would
    // mean that the unit's view had been added wrongly or in part.
    ada->setSightedTerritories();
    EXPECT_EQ(ada->getExploredTerritoriesByID(), made);
}

TEST_F(CityProductionOfAScout, AUnitThatTheDataCannotNameIsRefusedWithTheCityAsItWas) {
    City& city = found(*ada, 2, 2, 3);
    city.setProduction("-Ghost+Nothing+None+None");
    city.setProduction(30.0 - city.getProductionPerTurn());
    // The exception has to come before any change is made. The checks below cover the colonist,
    // the stored production, the queue, the territory and the message, and even the turn's own
    // production is not yet added to the left over.
    EXPECT_THROW(city.produce(), orvek::core::Exception);
    EXPECT_EQ(city.getPopulation(), 3u);
    EXPECT_DOUBLE_EQ(city.getProductionLeftOver(), 30.0 - city.getProductionPerTurn());
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"-Ghost+Nothing+None+None"}));
    EXPECT_TRUE(city.getTerritory()->getUnits().empty());
    EXPECT_EQ(messages.count(WorldMessage::UNIT_CREATED), 0u);
}

TEST_F(CityProduction, ProducingTheHeadquartersMovesItToTheCity) {
    City& capital = found(*ada, 2, 2, 3);
    City& colony = found(*ada, 5, 3, 3);
    // The first city founded became the headquarters: the test starts
    // without one.
    ada->setHeadquarters(nullptr, true);
    tarsune::world::BuildingType& headquarters = building("Headquarters");
    // Queues the headquarters with a farm behind it and brings the total to 25 in one turn.
    // Messages are cleared just before produce(), so that what announced() finds comes from this
    // production and not from the founding or the queue edits.
    const auto produceHeadquarters = [&](City& city) {
        city.setProduction("Headquarters");
        city.addProduction("Farm");
        city.setProduction(25.0 - city.getProductionPerTurn());
        messages.clear();
        city.produce();
    };
    // Counting messages would not tell which city changed, so this compares the pointer sent with
    // each one. The types and data lists run in parallel, one index per message.
    const auto announced = [this](const City& city) {
        for (std::size_t i = 0; i < messages.types.size(); ++i) {
            if (messages.types[i] == WorldMessage::CITY_CHANGED && messages.data[i] == &city) {
                return true;
            }
        }
        return false;
    };
    const auto names = [](const std::vector<tarsune::world::BuildingType*>& buildings) {
        std::vector<std::string> result;
        for (const tarsune::world::BuildingType* each : buildings) {
            result.push_back(each->getName());
        }
        return result;
    };
    const auto producable = [&names](const City& city) {
        const std::vector<std::string> all = names(city.getProducableBuildings());
        return std::find(all.begin(), all.end(), "Headquarters") != all.end();
    };

    // The first headquarters: the city becomes it and holds the building.
    ASSERT_EQ(ada->getHeadquarters(), nullptr);
    produceHeadquarters(capital);
    EXPECT_EQ(ada->getHeadquarters(), &capital);
    EXPECT_EQ(capital.getBuildings().count(&headquarters), 1u);
    EXPECT_EQ(queueOf(capital), (std::vector<std::string>{"Farm"}));
    // The headquarters takes 20 of the 25, and the remaining 5 are left over for the farm.
    EXPECT_DOUBLE_EQ(capital.getProductionLeftOver(), 5.0);
    // A city that holds the headquarters cannot produce it again, while the owner's other city
    // can. The two swap roles after the move below.
    EXPECT_FALSE(producable(capital));
    EXPECT_TRUE(producable(colony));

    // Produced elsewhere, it moves: the building leaves the former
    // headquarters, which is announced, and stands in the new one alone.
    produceHeadquarters(colony);
    EXPECT_EQ(ada->getHeadquarters(), &colony);
    EXPECT_EQ(colony.getBuildings().count(&headquarters), 1u);
    EXPECT_EQ(capital.getBuildings().count(&headquarters), 0u);
    // The former headquarters produced nothing this turn, yet it must be announced because it lost
    // a building.
    EXPECT_TRUE(announced(capital));
    EXPECT_TRUE(announced(colony));
    EXPECT_TRUE(producable(capital));
    EXPECT_FALSE(producable(colony));
    const auto done = events(Event::BuildingProductionComplete, *ada);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1]->getStrings(), (std::vector<std::string>{colony.getName(), "Headquarters"}));
    // The first two bytes of the data are the city's ID, low byte first.
    EXPECT_EQ(done[1]->getData().getData().substr(0, 2),
              std::string({static_cast<char>(colony.getID() & 0xFF), static_cast<char>(colony.getID() >> 8)}));
    // One headquarters building in the whole world.
    EXPECT_EQ(std::count_if(world->getCityManager().getItems().begin(), world->getCityManager().getItems().end(),
                            [&headquarters](const City* city) {
                                return city != nullptr && city->getBuildings().count(&headquarters) != 0;
                            }),
              1);
}

TEST_F(CityProduction, NuclearAndBlackHoleBuildingsTellEveryOtherPlayer) {
    City& city = found(*ada, 2, 2, 3);
    // The events come from addBuilding itself, so they are raised without any production being
    // run.
    city.addBuilding(building("BlackHoleBuilding"));
    EXPECT_EQ(events(Event::FlavorWeBuiltBlackHoleGenerator, *ada).size(), 1u);
    // Each other player, the natives included, gets one piece of news whose data is the builder's
    // ID in a single byte. The builder gets the flavor event instead and not the news.
    for (Player* other : {bot, natives}) {
        const auto news = events(Event::NewsBlackHoleGeneratorBuilt, *other);
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0]->getData().getData(), std::string(1, static_cast<char>(ada->getID())));
    }
    EXPECT_TRUE(events(Event::NewsBlackHoleGeneratorBuilt, *ada).empty());
    // A plain building raises nothing.
    const std::size_t before = world->getEventManager().getItems().size();
    city.addBuilding(building("Farm"));
    EXPECT_EQ(world->getEventManager().getItems().size(), before);
}

TEST_F(CityProduction, PurchaseCostsAndRefusals) {
    City& city = found(*ada, 2, 2, 3);
    const tarsune::world::Producable& farm = producable("Farm");
    city.setProduction(10.0);
    city.addProduction("Farm");
    city.produce();  // keeps 10 plus the turn's production under the farm's name
    // Fills the left over again after the turn moved it into the farm's entry, so that both kinds
    // of stored production count in the farm's price.
    city.setProduction(10.0);
    const double keptFarm = kept(city, "Farm");
    struct Case {
        const char* name;
        double expected;
    };
    // A missing point costs 8 credits. The left over of 10 lowers each price, but the kept
    // progress lowers the farm's alone: the silo costs (50 - 10) * 8 = 320 and the monument (30 -
    // 10) * 8 = 160. The infinite item has a cost of 0.
    for (const Case& c : {Case{"Farm", (40.0 - 10.0 - keptFarm) * 8.0}, Case{"Silo", (50.0 - 10.0) * 8.0},
                          Case{"Monument", (30.0 - 10.0) * 8.0}, Case{"CreditsInf", 0.0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(city.getPurchaseCost(producable(c.name)), std::max(c.expected, 0.0));
    }
    // Credits below the rounded-up cost refuse; an infinite producable is
    // never bought.
    const double cost = city.getPurchaseCost(farm);
    // Half a credit under the rounded-up cost must refuse, and the attempt may neither take
    // credits nor use up the turn's purchase.
    ada->setCredits(std::ceil(cost) - 0.5);
    EXPECT_FALSE(city.canPurchase(farm));
    city.purchaseProduction("Farm", 0);
    EXPECT_FALSE(city.hasPurchasedProductionThisTurn());
    EXPECT_DOUBLE_EQ(ada->getCredits(), std::ceil(cost) - 0.5);
    ada->setCredits(1000.0);
    EXPECT_TRUE(city.canPurchase(farm));
    // Its cost of 0 is covered by the 1000 credits, so the refusal rests on the kind of item and
    // not on the price.
    EXPECT_FALSE(city.canPurchase(producable("CreditsInf")));
}

// The price of a purchase is one whole figure: the cost rounded up, which
// the owner must have and which the purchase takes, never a fraction less.
TEST_F(CityProduction, APurchaseTakesItsPriceInWholeCredits) {
    City& city = found(*ada, 2, 2, 3);
    const struct {
        const char* item;
        double stored;
        double credits;
        unsigned int price;
        bool bought;
    } cases[] = {
        // 8 credits for each point of the item's cost (farm 40, silo 50,
        // monument 30) less what is stored.
        {"Farm", 0.1, 1000.0, 320, true},
        {"Silo", 0.35, 397.5, 398, false},
        {"Silo", 0.35, 398.0, 398, true},
        {"Monument", 0.125, 239.0, 239, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item) + " with " + std::to_string(k.credits) + " credits");
        // A new turn for each purchase: the one bought before is built.
        if (city.hasPurchasedProductionThisTurn()) {
            city.process(0);
            ASSERT_FALSE(city.hasPurchasedProductionThisTurn());
        }
        // Set after process(), so that what the previous turn left over does not enter this price.
        city.setProduction(k.stored);
        ada->setCredits(k.credits);
        EXPECT_EQ(city.getPurchasePrice(producable(k.item)), k.price);
        EXPECT_EQ(city.canPurchase(producable(k.item)), k.bought);
        // Index -1 buys an item that is not taken from the queue.
        city.purchaseProduction(k.item, -1);
        EXPECT_EQ(city.hasPurchasedProductionThisTurn(), k.bought);
        EXPECT_DOUBLE_EQ(ada->getCredits(), k.bought ? k.credits - k.price : k.credits);
    }
}

TEST_F(CityProduction, APurchaseFromDeepInTheQueueCompletesNextTurn) {
    City& city = found(*ada, 2, 2, 3);
    city.addProduction("Farm");
    city.addProduction("Scan");
    city.addProduction("Silo");
    city.setProduction(10.0);
    ada->setCredits(1000.0);
    city.purchaseProduction("Silo", 2);
    // The silo lacks 40 of its 50 points because the left over of 10 counts, which makes 320
    // credits.
    EXPECT_DOUBLE_EQ(ada->getCredits(), 1000.0 - 40.0 * 8.0);
    // The bought item moves from index 2 to the head, and the others keep their order behind it.
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Farm", "Scan"}));
    // The purchase fills the silo's own entry to its full cost and uses up the left over, so the
    // next produce() can complete it without the turn's production.
    EXPECT_DOUBLE_EQ(kept(city, "Silo"), 50.0);
    EXPECT_DOUBLE_EQ(city.getProductionLeftOver(), 0.0);
    EXPECT_TRUE(city.hasPurchasedProductionThisTurn());
    EXPECT_GE(messages.count(WorldMessage::PLAYER_CHANGED), 1u);

    // One purchase per turn.
    city.purchaseProduction("Farm", 1);
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Farm", "Scan"}));

    const double perTurn = city.getProductionPerTurn();
    city.produce();
    EXPECT_EQ(city.getBuildings().count(&building("Silo")), 1u);
    // The sum of two parts of the production, to its last digits.
    EXPECT_NEAR(city.getProductionLeftOver() + std::max(kept(city, "Farm"), 0.0), perTurn, 1e-9);
    EXPECT_DOUBLE_EQ(kept(city, "Silo"), -1.0);
}

TEST_F(CityProduction, APurchaseWithAMismatchedIndexStillBuysButRemovesNothing) {
    City& city = found(*ada, 2, 2, 3);
    city.addProduction("Farm");
    city.addProduction("Scan");
    ada->setCredits(1000.0);
    // An index outside the queue refuses the purchase as a whole: no credits are taken and the
    // turn's purchase stays available for the next call.
    city.purchaseProduction("Silo", 5);
    EXPECT_TRUE(logged(logLines(), "Invalid item ID \"5\"."));
    EXPECT_FALSE(city.hasPurchasedProductionThisTurn());
    EXPECT_DOUBLE_EQ(ada->getCredits(), 1000.0);

    // Index 1 exists but holds the scan. The mismatch is logged, no entry is removed, and the silo
    // is bought and put at the head for the full 50 * 8 = 400 credits.
    city.purchaseProduction("Silo", 1);
    EXPECT_TRUE(logged(logLines(), "Item name \"Silo\" does not match item ID \"1\"'s name \"Scan\"."));
    EXPECT_EQ(queueOf(city), (std::vector<std::string>{"Silo", "Farm", "Scan"}));
    EXPECT_DOUBLE_EQ(ada->getCredits(), 1000.0 - 400.0);
}

TEST_F(CityProduction, SalesPayTwiceTheCostOncePerTurn) {
    City& city = found(*ada, 2, 2, 3);
    // Without the headquarters building the founding brought.
    ada->setHeadquarters(nullptr, true);
    city.addBuilding(building("Farm"));
    city.addBuilding(building("Silo"));
    city.addBuilding(building("Monument"));
    EXPECT_DOUBLE_EQ(city.getSellValue(building("Farm")), 80.0);
    // Each of the 3 colonists counts 10 and each building its cost: (30 + 120) * 2 = 300.
    EXPECT_DOUBLE_EQ(city.getBuyoutCost(), (10.0 * 3 + 40.0 + 50.0 + 30.0) * 2.0);
    // Nothing has been sold yet this turn, so the refusal belongs to the monument itself.
    EXPECT_FALSE(city.canSell(building("Monument")));
    city.sell(building("Monument"));
    EXPECT_EQ(city.getBuildings().count(&building("Monument")), 1u);
    ada->setCredits(5.0);
    city.sell(building("Silo"));
    // The silo's cost of 50 pays 100 on top of the 5 credits.
    EXPECT_DOUBLE_EQ(ada->getCredits(), 105.0);
    EXPECT_EQ(city.getBuildings().count(&building("Silo")), 0u);
    // A building that the city does not have reports a cooldown of -1.
    EXPECT_EQ(city.getBuildingCooldown(&building("Silo")), -1);
    EXPECT_TRUE(city.hasSoldThisTurn());
    EXPECT_FALSE(city.canSell(building("Farm")));
    city.sell(building("Farm"));
    EXPECT_EQ(city.getBuildings().count(&building("Farm")), 1u);
    EXPECT_DOUBLE_EQ(ada->getCredits(), 105.0);
    // The next turn may sell again, but a building the city lacks is no sale.
    city.process(0);
    EXPECT_FALSE(city.hasSoldThisTurn());
    city.sell(building("Silo"));
    EXPECT_FALSE(city.hasSoldThisTurn());
    EXPECT_DOUBLE_EQ(ada->getCredits(), 105.0);
}

TEST_F(CityProduction, CooldownsFireAndWaitWhileCharged) {
    City& city = found(*ada, 2, 2, 3);
    city.addBuilding(building("Silo"));
    EXPECT_EQ(city.getBuildingCooldown(&building("Silo")), 3);
    std::vector<std::size_t> operations;
    for (int turn = 0; turn < 7; ++turn) {
        city.cooldown();
        // The count is taken before the removal below, so the firing on turn 2 shows up as 1.
        operations.push_back(ada->getOperations().size());
        // The granted scan is used at once after the first firing only.
        if (turn == 2) {
            world->getOperationManager().remove(ada->getOperations()[0]->getID(), true);
        }
    }
    // Fires after 3 turns; used, it fires again 3 turns later; held, it waits.
    EXPECT_EQ(operations, (std::vector<std::size_t>{0, 0, 1, 0, 0, 1, 1}));
    // The second firing, on turn 5, set the count back to 3. On turn 6 the scan is still held, so
    // the count does not go down to 2.
    EXPECT_EQ(city.getBuildingCooldown(&building("Silo")), 3);
}

TEST_F(CityProduction, TurnEstimates) {
    City& city = found(*ada, 2, 2, 3);
    EXPECT_EQ(city.getProductionTurnsLeft(), "oo");
    // An item that needs nothing more, or less than nothing, still takes one turn.
    EXPECT_EQ(city.getProductionTurnsRequired(0.0), "1");
    EXPECT_EQ(city.getProductionTurnsRequired(-3.0), "1");
    const double perTurn = city.getProductionPerTurn();
    // The city's yield is not fixed here, so both outcomes are covered. With some yield, 2.5 turns
    // round up to 3 and long waits stop at 99; with none, the item is never done.
    if (perTurn > 0.0) {
        EXPECT_EQ(city.getProductionTurnsRequired(perTurn * 1000.0), "99");
        EXPECT_EQ(city.getProductionTurnsRequired(perTurn * 2.5), "3");
    } else {
        EXPECT_EQ(city.getProductionTurnsRequired(10.0), "oo");
    }
    EXPECT_EQ(city.getProductionTurnsRequired(producable("CreditsInf"), 0), "oo");
}

// A standing item at the head of the queue is never done: the city's turns
// left say that it goes on, and the entries behind it know what they wait for.
TEST_F(CityProduction, AStandingItemGoesOnAndWhatIsQueuedBehindItWaitsForIt) {
    language->set("GUI/StandingProduction", "going");
    City& city = found(*ada, 2, 2, 3);
    city.addProduction("Silo");
    EXPECT_NE(city.getProductionTurnsLeft(), "going");
    EXPECT_EQ(city.getStandingProductionBefore(1), nullptr);
    city.getProductionQueue().clear();
    city.addProduction("GrowthInf");
    city.addProduction("Silo");
    city.addProduction("CreditsInf");
    EXPECT_EQ(city.getProductionTurnsLeft(), "going");
    const struct {
        int index;
        const char* standing;
    } cases[] = {{-1, nullptr}, {0, nullptr}, {1, "GrowthInf"}, {2, "GrowthInf"}, {3, "GrowthInf"}, {9, "GrowthInf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const tarsune::world::InfiniteProducable* standing = city.getStandingProductionBefore(c.index);
        if (c.standing == nullptr) {
            EXPECT_EQ(standing, nullptr);
        } else {
            ASSERT_NE(standing, nullptr);
            EXPECT_EQ(standing->getName(), c.standing);
        }
    }
    city.removeProduction(0);
    // The queue is now Silo, CreditsInf. Nothing standing comes before index 1, and index 2 finds
    // the item that GrowthInf hid before.
    EXPECT_EQ(city.getStandingProductionBefore(1), nullptr);
    EXPECT_EQ(city.getStandingProductionBefore(2)->getName(), "CreditsInf");

    // Its hint says what it does and that it stands.
    language->set("InfiniteProducables/GrowthInf", "Housing");
    language->set("InfiniteProducables/GrowthInfDescription", "Production becomes growth.");
    language->set("GUI/StandingProducableNote", "It stands.");
    const std::string hint = producable("GrowthInf").getHint(&world->getParameters(), ada);
    EXPECT_NE(hint.find("Production becomes growth."), std::string::npos) << hint;
    EXPECT_NE(hint.find("It stands."), std::string::npos) << hint;
}

TEST_F(CityProduction, ProducableListsLeaveOutWhatStandsOrIsQueued) {
    City& city = found(*ada, 2, 2, 3);
    city.addBuilding(building("Farm"));
    city.addProduction("Silo");
    city.addProduction("GrowthInf");
    city.addProduction("Scan");
    std::vector<std::string> names;
    for (const tarsune::world::BuildingType* each : city.getProducableBuildings()) {
        names.push_back(each->getName());
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "Farm"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Silo"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Monument"), 1);
    // GrowthInf is queued and therefore left out, which leaves the other infinite item.
    ASSERT_EQ(city.getProducableInfiniteProducables().size(), 1u);
    EXPECT_EQ(city.getProducableInfiniteProducables()[0]->getName(), "CreditsInf");
    // Checks how many operations are offered, not which.
    ASSERT_EQ(city.getProducableOperations().size(), 1u);
}

} // namespace
