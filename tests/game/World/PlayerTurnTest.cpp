#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/World/Diplomacy.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/World/EconomyTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::City;
using tarsune::world::CityGrowthPolicy;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// The player's turn on the server: its steps, the booking of the yields,
// the forced sales, the warnings and the once-only events.
class PlayerTurn : public tarsune::testing::EconomyMapTest {
protected:
    void SetUp() override {
        EconomyMapTest::SetUp();
        orvek::core::rng = std::make_unique<orvek::core::Rand>(11);
    }

    std::vector<std::string> outOfResourceTexts(const Player& player) const {
        std::vector<std::string> texts;
        for (const Event* event : events(Event::OutOfResource, player)) {
            EXPECT_EQ(event->getStrings().size(), 1u);
            texts.push_back(event->getStrings().at(0));
        }
        return texts;
    }

    // The player's units that are not leaving the map.
    static std::vector<Unit*> staying(const Player& player) {
        std::vector<Unit*> units;
        for (Unit* each : player.getUnits()) {
            if (!each->hasState(Unit::DISAPPEAR)) {
                units.push_back(each);
            }
        }
        return units;
    }
    static unsigned int unitsLeft(const Player& player) { return static_cast<unsigned int>(staying(player).size()); }
};

TEST_F(PlayerTurn, StockWarningsComeEveryTurnInOrder) {
    City& city = found(3, 2);
    // Scientists eat without farming, workers use minerals without mining.
    staff(city, 0, 0, 3, 3);
    ASSERT_LT(pilgrims->getFoodPerTurn(), 0.0);
    ASSERT_LT(pilgrims->getMineralsPerTurn(), 0.0);
    pilgrims->setFood(0);
    pilgrims->setMinerals(0);
    pilgrims->setCredits(-500.0);
    pilgrims->processEvents();
    pilgrims->processEvents();
    EXPECT_EQ(outOfResourceTexts(*pilgrims),
              (std::vector<std::string>{"Food", "Minerals", "Credits", "Food", "Minerals", "Credits"}));
    for (const Event* event : events(Event::OutOfResource, *pilgrims)) {
        EXPECT_EQ(event->getTurn(), 20u);
        EXPECT_EQ(event->getData().getData(), "");
    }

    // Stocks that cover the turn's loss warn of nothing.
    pilgrims->setFood(1000);
    pilgrims->setMinerals(1000);
    pilgrims->setCredits(1000.0);
    pilgrims->processEvents();
    EXPECT_EQ(outOfResourceTexts(*pilgrims).size(), 6u);

    // A food stock of 2 with a loss larger than it warns of food alone.
    pilgrims->setFood(2);
    ASSERT_LT(2.0 + pilgrims->getFoodPerTurn(), 0.0);
    pilgrims->processEvents();
    EXPECT_EQ(outOfResourceTexts(*pilgrims).back(), "Food");
    EXPECT_EQ(outOfResourceTexts(*pilgrims).size(), 7u);
}

TEST_F(PlayerTurn, TheCreditWarningCountsTheTradingIncome) {
    // Bo runs 12 credits short a turn.
    unit("Guard", *bo, at(0, 0));
    unit("Guard", *bo, at(0, 0));
    bo->setCredits(0.0);
    ASSERT_DOUBLE_EQ(bo->getCreditsPerTurn(false), -12.0);
    bo->processEvents();
    EXPECT_EQ(outOfResourceTexts(*bo), (std::vector<std::string>{"Credits"}));
    bo->setCredits(12.0);
    bo->processEvents();
    EXPECT_EQ(outOfResourceTexts(*bo).size(), 1u) << "12 - 12 is not below 0";

    // A trading partner's share covers what the stock lacks.
    City& city = found(3, 2);
    staff(city, 2, 0, 0, 0);
    ASSERT_GT(pilgrims->getCreditsPerTurn(false), 0.0);
    bo->getDiplomacy().enterTradingPact(*pilgrims);
    const double share = bo->getCreditsPerTurnFromTradingPacts();
    ASSERT_GT(share, 0.0);
    bo->setCredits(12.0 - share / 2.0);
    bo->processEvents();
    EXPECT_EQ(outOfResourceTexts(*bo).size(), 1u);
}

TEST_F(PlayerTurn, OnceOnlyEventsForUnrestPollutionAndHabitat) {
    const struct {
        const char* name;
        unsigned int farmers, workers, scientists, taxRate;
        std::vector<unsigned int> raised;
    } cases[] = {
        // Taxes 7 - 10 and the workers' pollution 1.6 bring morale to -4.6.
        {"unrest", 0, 2, 0, 20, {Event::FlavorCityUnrest}},
        // Morale -3 - 0.8 stays above -4.
        {"discontent", 0, 1, 0, 20, {}},
        // Six workers pollute 4.8 a turn; four pollute 3.2.
        {"pollution", 0, 6, 0, 10, {Event::FlavorEmpirePollutionThresholdReached}},
        {"little pollution", 0, 4, 0, 10, {}},
        // Ten colonists leave 8 - 10 of habitat.
        {"crowding", 0, 0, 10, 10, {Event::FlavorPopulationLimitReached}},
        {"room", 0, 0, 8, 10, {}},
        {"quiet", 2, 0, 0, 10, {}},
    };
    const std::vector<unsigned int> onceOnly{Event::FlavorCityUnrest, Event::FlavorEmpirePollutionThresholdReached,
                                             Event::FlavorPopulationLimitReached};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* player = new Player(*world, "P", "Pilgrims");
        world->getPlayerManager().add(player);
        exploreAll(*player);
        player->setTaxRate(c.taxRate);
        City& city = found(3, 2, player);
        staff(city, c.farmers, 0, c.workers, c.scientists);
        player->processEvents();
        player->processEvents();
        std::vector<unsigned int> raised;
        for (unsigned int type : typesOf(*player)) {
            if (std::find(onceOnly.begin(), onceOnly.end(), type) != onceOnly.end()) {
                raised.push_back(type);
            }
        }
        EXPECT_EQ(raised, c.raised);
        city.raze(nullptr, "GUI/RazeOrder", player);
    }
}

TEST_F(PlayerTurn, UnrestIsRaisedOnceAlsoAfterRecoveryAndLoading) {
    City& city = found(3, 2);
    pilgrims->setTaxRate(20);
    staff(city, 0, 0, 2, 0);
    ASSERT_LE(pilgrims->getMoraleMin(), -4.0);
    pilgrims->processEvents();
    EXPECT_EQ(events(Event::FlavorCityUnrest, *pilgrims).size(), 1u);
    // The morale recovers and falls again.
    pilgrims->setTaxRate(0);
    pilgrims->refreshResourceOutput();
    ASSERT_GT(pilgrims->getMoraleMin(), -4.0);
    pilgrims->processEvents();
    pilgrims->setTaxRate(20);
    pilgrims->refreshResourceOutput();
    pilgrims->processEvents();
    EXPECT_EQ(events(Event::FlavorCityUnrest, *pilgrims).size(), 1u);

    // The saved player remembers what it was told.
    Packet packet;
    pilgrims->serialize(packet, Serializer::Pass::VALUES);
    auto* loaded = new Player(*world, "Ada", "Pilgrims");
    world->getPlayerManager().add(loaded);
    loaded->deserialize(packet, Serializer::Pass::VALUES);
    EXPECT_EQ(loaded->getSentEvents().count(Event::FlavorCityUnrest), 1u);
    loaded->addEvent(Event::FlavorCityUnrest);
    EXPECT_TRUE(events(Event::FlavorCityUnrest, *loaded).empty());
}

TEST_F(PlayerTurn, APlayerWithoutCitiesHearsNothingOfItsCities) {
    EXPECT_DOUBLE_EQ(bo->getMoraleMin(), 0.0);
    EXPECT_DOUBLE_EQ(bo->getHabitatMin(), 0.0);
    EXPECT_DOUBLE_EQ(bo->getPollutionMax(), 0.0);
    bo->processEvents();
    EXPECT_TRUE(typesOf(*bo).empty());
}

TEST_F(PlayerTurn, CitiesFinishTheFirstStageBeforeAnyStartsTheSecond) {
    City& first = found(1, 1);
    City& second = found(5, 4);
    City& foreign = found(1, 4, bo);
    for (City* city : {&first, &second, &foreign}) {
        rewrite(*city, [](City::Record& record) { record.purchasedProductionThisTurn = true; });
    }
    // Every city the second stage announces finds both cities past the
    // first stage, which clears the purchase flag.
    struct Watch : public tarsune::testing::MessageLog {
        void onMessage(const orvek::core::Message& message) override {
            MessageLog::onMessage(message);
            if (message.getType() == WorldMessage::CITY_CHANGED) {
                seen.push_back(static_cast<City*>(message.getData()));
                bothCleared.push_back(!a->hasPurchasedProductionThisTurn() && !b->hasPurchasedProductionThisTurn());
            }
        }
        City* a = nullptr;
        City* b = nullptr;
        std::vector<City*> seen;
        std::vector<bool> bothCleared;
    } watch;
    watch.a = &first;
    watch.b = &second;
    world->addReceiver(&watch);
    pilgrims->processCities();
    world->removeReceiver(&watch);
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_GE(std::count(watch.seen.begin(), watch.seen.end(), &first), 1);
    EXPECT_GE(std::count(watch.seen.begin(), watch.seen.end(), &second), 1);
    EXPECT_EQ(std::count(watch.bothCleared.begin(), watch.bothCleared.end(), false), 0);
    // Another player's city waits for its owner's turn.
    EXPECT_TRUE(foreign.hasPurchasedProductionThisTurn());
    EXPECT_EQ(std::count(watch.seen.begin(), watch.seen.end(), &foreign), 0);
}

TEST_F(PlayerTurn, ACityRazedInTheSecondStageLeavesTheOthersTheirTurn) {
    City& razed = found(1, 1);
    City& kept = found(5, 4);
    rewrite(razed, [](City::Record& record) {
        record.population = 0;
        record.growthPolicy = CityGrowthPolicy::Raze;
    });
    const unsigned int razedID = razed.getID();
    messages.clear();
    pilgrims->processCities();
    EXPECT_EQ(world->getCityManager().contains(razedID), nullptr);
    EXPECT_EQ(pilgrims->getCities(), (std::vector<City*>{&kept}));
    EXPECT_EQ(events(Event::CityRazedByOther, *pilgrims).size(), 1u);
    EXPECT_EQ(messages.count(WorldMessage::CITY_REMOVED), 1u);
}

TEST_F(PlayerTurn, BookingClampsFoodAndMineralsAndKeepsResearchForATarget) {
    City& city = found(3, 2);
    staff(city, 0, 0, 3, 3);
    const double food = pilgrims->getFoodPerTurn();
    const double minerals = pilgrims->getMineralsPerTurn();
    const double research = pilgrims->getResearchPerTurn(false);
    ASSERT_LT(food, -1.0);
    ASSERT_LT(minerals, -1.0);
    ASSERT_GT(research, 0.0);
    // A research pact's share is the partner's, booked before the turn.
    City& partner = found(5, 4, bo);
    staff(partner, 0, 0, 0, 4);
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    ASSERT_GT(pilgrims->getResearchPerTurn(true), research);

    // Stocks that the loss overdraws stop at 0; without a target the
    // research is lost.
    pilgrims->setFood(1);
    pilgrims->setMinerals(1);
    pilgrims->setResearchLeftOver(3);
    messages.clear();
    pilgrims->processResources();
    EXPECT_DOUBLE_EQ(pilgrims->getFood(), 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getMinerals(), 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getResearchLeftOver(), 3.0);
    EXPECT_EQ(messages.count(WorldMessage::PLAYER_CHANGED), 1u);

    // Stocks that cover it lose exactly the turn's yield; a target takes the
    // own research, not the pact's.
    pilgrims->setFood(100);
    pilgrims->setMinerals(100);
    pilgrims->setResearchingTechnology(&world->getTechnologyManager().get("Optics"));
    ASSERT_NE(pilgrims->getResearchingTechnology(), nullptr);
    pilgrims->processResources();
    EXPECT_DOUBLE_EQ(pilgrims->getFood(), 100.0 + food);
    EXPECT_DOUBLE_EQ(pilgrims->getMinerals(), 100.0 + minerals);
    EXPECT_DOUBLE_EQ(pilgrims->getResearchLeftOver(), 3.0 + research);
}

TEST_F(PlayerTurn, ASecondTurnInDebtForcesSalesButNotForNatives) {
    const struct {
        const char* name;
        bool native;
        std::vector<unsigned int> unitsAfterTurns;
    } cases[] = {
        // 5 - 12 = -7 costs nothing; -7 - 12 = -19 costs one guard, whose
        // forced value of 80 covers it; so does every further turn.
        {"faction", false, {2, 1, 0}},
        {"natives", true, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player& owner = c.native ? *natives : *bo;
        unit("Guard", owner, at(0, 0));
        unit("Guard", owner, at(0, 0));
        owner.setCredits(5.0);
        ASSERT_DOUBLE_EQ(owner.getCreditsPerTurn(false), -12.0);
        std::vector<unsigned int> left;
        for (std::size_t turn = 0; turn < c.unitsAfterTurns.size(); ++turn) {
            owner.processResources();
            left.push_back(unitsLeft(owner));
            if (turn == 0) {
                // The first turn in debt leaves the credits unclamped.
                EXPECT_DOUBLE_EQ(owner.getCredits(), -7.0);
            }
        }
        EXPECT_EQ(left, c.unitsAfterTurns);
    }
    // A unit disbanded in an earlier turn but still on the map is not sold
    // again: each guard went once.
    EXPECT_EQ(events(Event::UnitDisbanded, *natives).size(), 0u);
    EXPECT_EQ(events(Event::UnitDisbanded, *bo).size(), 2u);
}

TEST_F(PlayerTurn, ForcedSalesTakeWhatCostsUpkeepUntilTheDeficitIsCovered) {
    City& city = found(3, 2, bo);
    staff(city, 1, 0, 0, 0, {"Smelter", "Statue"});
    Unit& drone = unit("Drone", *bo, at(0, 0));
    Unit& guard = unit("Guard", *bo, at(3, 2));
    const double guardValue = guard.getSellValue(true);
    const double smelterValue = city.getSellValue(world->getBuildingTypeManager().get("Smelter"));
    ASSERT_GT(guardValue, 0.0);
    ASSERT_GT(smelterValue, 0.0);

    // More than everything is worth: every upkeep is gone, the free ones stay.
    const double credits = bo->getCredits();
    bo->disbandAndDismantle(guardValue + smelterValue + 1000.0);
    EXPECT_EQ(staying(*bo), (std::vector<Unit*>{&drone}));
    ASSERT_EQ(city.getBuildings().size(), 1u);
    EXPECT_EQ((*city.getBuildings().begin())->getName(), "Statue");

    const std::vector<Event*> disbanded = events(Event::UnitDisbanded, *bo);
    ASSERT_EQ(disbanded.size(), 1u);
    EXPECT_EQ(disbanded[0]->getStrings(), (std::vector<std::string>{guard.getEventName()}));
    Packet unitData;
    unitData.encode(at(3, 2).getID(), 4);
    EXPECT_EQ(disbanded[0]->getData().getData(), unitData.getData());

    const std::vector<Event*> dismantled = events(Event::BuildingDismantled, *bo);
    ASSERT_EQ(dismantled.size(), 1u);
    EXPECT_EQ(dismantled[0]->getStrings(), (std::vector<std::string>{city.getName(), "Smelter"}));
    Packet cityData;
    cityData.encode(city.getID(), 2);
    cityData.encode(at(3, 2).getID(), 4);
    EXPECT_EQ(dismantled[0]->getData().getData(), cityData.getData());
    // The guard stood in Bo's own land and the building was sold: both pay.
    EXPECT_DOUBLE_EQ(bo->getCredits(), credits + guardValue + smelterValue);
}

TEST_F(PlayerTurn, ForcedSalesStopOnceTheDeficitIsCovered) {
    for (unsigned int seed = 1; seed <= 6; ++seed) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(seed);
        for (Unit* each : bo->getUnits()) {
            each->disband(false);
        }
        for (int i = 0; i < 4; ++i) {
            ASSERT_DOUBLE_EQ(unit("Guard", *bo, at(0, 0)).getSellValue(true), 80.0);
        }
        const unsigned int before = unitsLeft(*bo);
        // Each guard is worth 80 when forced: 100 takes two, 80 one.
        bo->disbandAndDismantle(100.0);
        EXPECT_EQ(unitsLeft(*bo), before - 2) << "seed " << seed;
        bo->disbandAndDismantle(80.0);
        EXPECT_EQ(unitsLeft(*bo), before - 3) << "seed " << seed;
        bo->disbandAndDismantle(0.0);
        EXPECT_EQ(unitsLeft(*bo), before - 3) << "seed " << seed;
    }
}

TEST_F(PlayerTurn, ACityThatCannotSellKeepsItsBuildingAndReportsNothing) {
    City& city = found(3, 2, bo);
    staff(city, 1, 0, 0, 0, {"Smelter", "Granary", "Temple"});
    // One sale a turn: the other two stay, neither told nor counted.
    bo->disbandAndDismantle(100000.0);
    EXPECT_EQ(city.getBuildings().size(), 2u);
    EXPECT_EQ(events(Event::BuildingDismantled, *bo).size(), 1u);

    // Under the takeover penalty a city sells nothing at all.
    City& taken = found(5, 4, pilgrims);
    staff(taken, 1, 0, 0, 0, {"Granary"});
    rewrite(taken, [](City::Record& record) { record.moraleFromTakeover = -20.0; });
    pilgrims->disbandAndDismantle(100000.0);
    EXPECT_EQ(taken.getBuildings().size(), 1u);
    EXPECT_TRUE(events(Event::BuildingDismantled, *pilgrims).empty());
}

TEST_F(PlayerTurn, ATurnRunsItsStepsInOrder) {
    pilgrims->setHumanControlled(true);
    bo->setAIControlled(true);
    // The natives' counter toward Ada has run down: their report falls due
    // at the end of her turn, after her warnings.
    natives->getDiplomacy().setAggression(*pilgrims, -3.0);
    City& city = found(3, 2);
    staff(city, 0, 0, 3, 3);
    pilgrims->setFood(0);
    // Revealed tiles far from anything either player has.
    Territory& far = at(7, 5);
    pilgrims->addRevealedTerritory(far);
    bo->addRevealedTerritory(far);
    // Ada's drone in her city sees Bo's guard next to it.
    unit("Drone", *pilgrims, at(3, 2));
    unit("Guard", *bo, at(4, 2));
    const double foodPerTurn = pilgrims->getFoodPerTurn();

    pilgrims->process();
    // A human player's revealed tiles are dropped before its sight is built.
    EXPECT_FALSE(pilgrims->hasSightedTerritory(far));
    EXPECT_TRUE(pilgrims->getRevealedTerritories().empty());
    // Sight, then contacts: the guard was met.
    EXPECT_TRUE(pilgrims->hasContact(*bo));
    EXPECT_EQ(events(Event::ContactEstablished, *pilgrims).size(), 1u);
    // The yields were booked once, and the stock warning came from them.
    EXPECT_DOUBLE_EQ(pilgrims->getFood(), 0.0);
    EXPECT_LT(foodPerTurn, 0.0);
    const std::vector<unsigned int> types = typesOf(*pilgrims);
    const auto warning = std::find(types.begin(), types.end(), Event::OutOfResource);
    const auto report = std::find(types.begin(), types.end(), Event::FlavorAlienAggressionImminent);
    ASSERT_NE(warning, types.end());
    ASSERT_NE(report, types.end());
    EXPECT_LT(warning - types.begin(), report - types.begin());
    // The city had its turn and announced itself.
    EXPECT_GE(messages.count(WorldMessage::CITY_CHANGED), 1u);

    // A computer player's revealed tiles still count in its turn's sight and
    // are dropped afterwards; it gets no aggression reports.
    natives->getDiplomacy().setAggression(*bo, -3.0);
    bo->process();
    EXPECT_TRUE(bo->hasSightedTerritory(far));
    EXPECT_TRUE(bo->getRevealedTerritories().empty());
    EXPECT_TRUE(events(Event::FlavorAlienAggressionImminent, *bo).empty());
}

TEST_F(PlayerTurn, RoomToExpandNeedsAKnownTileThatTakesACityAndIsWorthIt) {
    City& city = found(3, 2, bo);
    const Territory& own = at(4, 2);
    ASSERT_EQ(own.getControllingCity(), &city);
    Territory& free = at(0, 5);
    ASSERT_EQ(free.getControllingCity(), nullptr);
    ASSERT_LT(free.getColonizationPriority(), 0.0);
    const struct {
        const char* name;
        std::vector<Territory*> explored;
        bool room;
    } cases[] = {
        {"nothing known", {}, false},
        {"another player's land", {&at(4, 2)}, false},
        {"free land", {&free}, true},
        {"free land among others", {&at(4, 2), &free}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* player = new Player(*world, "P", "Pilgrims");
        world->getPlayerManager().add(player);
        player->addExploredTerritories(tarsune::world::SetByID<Territory>(c.explored.begin(), c.explored.end()));
        EXPECT_EQ(player->hasRoomToExpand(), c.room);
    }
}

} // namespace
