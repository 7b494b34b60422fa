/*
 * Checks the values a player derives from its cities and pacts against the same values read from
 * the cities or worked out by hand. The tests found cities, staff them, and then compare the
 * getters of pilgrims with those of bo, who serves as the foreign owner and the pact partner. Pact
 * income depends on the current turn, so those tests enter the pact first and then move the turn
 * forward. Expected values come from live getters where content could change them, and from fixed
 * ratios where the rule itself is under test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Diplomacy.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/World/EconomyTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Technology;

// What a player adds up from its cities, what its pacts bring in, the
// shortage penalties and the turns a research takes.
class PlayerSums : public tarsune::testing::EconomyMapTest {
protected:
    // The two costs lie far apart on purpose: one technology is within reach of a small city, the
    // other is so dear that the turn count hits its upper limit. The tests still ask getCost for
    // the real price, since it also takes the world's parameters and the player.
    void moreContent() override {
        writeGame("Technologies/Alloys.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\" "
                                             "cost=\"100\"/>");
        writeGame("Technologies/Singularity.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"2\" "
                                                  "cost=\"100000\"/>");
    }

    // Pact shares grow with the turns since the pact was entered. The fixture's world stands at
    // turn 20 when a pact is made, so the tests pass 20 plus the age they want.
    void setTurn(unsigned int turn) { world->getParameters().setTurn(turn); }
};

TEST_F(PlayerSums, EverySumAddsTheSameValueOfTheOwnCities) {
    City& first = found(1, 1);
    City& second = found(5, 4);
    City& foreign = found(1, 4, bo);
    // The last two numbers are workers and scientists, and the four together are the population:
    // 2+1+1+1 gives 5 here and 0+1+3+2 gives 6 for the second city, which the population check
    // below relies on.
    staff(first, 2, 1, 1, 1, {"Granary"});
    staff(second, 0, 1, 3, 2, {"Smelter", "Factory"});
    staff(foreign, 1, 1, 1, 1, {"Temple"});
    using Getter = double (Player::*)() const;
    using CityGetter = double (City::*)() const;
    // Each row pairs a player getter with the city getter it must add up. The pointer types take
    // no argument, so getters with a bool parameter, such as getResearchPerTurn, cannot stand in
    // the table and are checked after the loop.
    const struct {
        const char* name;
        Getter player;
        CityGetter city;
    } sums[] = {
        {"research from territories", &Player::getResearchPerTurnFromTerritories,
         &City::getResearchPerTurnFromTerritories},
        {"research from scientists", &Player::getResearchPerTurnFromScientists, &City::getResearchPerTurnFromScientists},
        {"research from morale", &Player::getResearchPerTurnFromMorale, &City::getResearchPerTurnFromMorale},
        {"research from faction", &Player::getResearchPerTurnFromFaction, &City::getResearchPerTurnFromFaction},
        {"research from buildings", &Player::getResearchPerTurnFromBuildings, &City::getResearchPerTurnFromBuildings},
        {"research from advancements", &Player::getResearchPerTurnFromAdvancements,
         &City::getResearchPerTurnFromAdvancements},
        {"production from workers", &Player::getProductionPerTurnFromWorkers, &City::getProductionPerTurnFromWorkers},
        {"production from buildings", &Player::getProductionPerTurnFromBuildings,
         &City::getProductionPerTurnFromBuildings},
        {"gross production", &Player::getGrossProductionPerTurn, &City::getGrossProductionPerTurn},
        {"minerals from miners", &Player::getMineralsPerTurnFromMiners, &City::getMineralsPerTurnFromMiners},
        {"minerals from morale", &Player::getMineralsPerTurnFromMorale, &City::getMineralsPerTurnFromMorale},
        {"minerals from buildings", &Player::getMineralsPerTurnFromBuildings, &City::getMineralsPerTurnFromBuildings},
        {"minerals", &Player::getMineralsPerTurn, &City::getMineralsPerTurn},
        {"gross minerals", &Player::getGrossMineralsPerTurn, &City::getGrossMineralsPerTurn},
        {"food eaten", &Player::getFoodPerTurnFromPopulation, &City::getFoodPerTurnFromPopulation},
        {"food from morale", &Player::getFoodPerTurnFromMorale, &City::getFoodPerTurnFromMorale},
        {"food from farmers", &Player::getFoodPerTurnFromFarmers, &City::getFoodPerTurnFromFarmers},
        {"food from buildings", &Player::getFoodPerTurnFromBuildings, &City::getFoodPerTurnFromBuildings},
        {"food", &Player::getFoodPerTurn, &City::getFoodPerTurn},
        {"gross food", &Player::getGrossFoodPerTurn, &City::getGrossFoodPerTurn},
        {"credits from territories", &Player::getCreditsPerTurnFromTerritories,
         &City::getCreditsPerTurnFromTerritories},
        {"credits from taxes", &Player::getCreditsPerTurnFromTaxes, &City::getCreditsPerTurnFromTaxes},
        {"credits from faction", &Player::getCreditsPerTurnFromFaction, &City::getCreditsPerTurnFromFaction},
        {"credits from buildings", &Player::getCreditsPerTurnFromBuildings, &City::getCreditsPerTurnFromBuildings},
        {"credits from advancements", &Player::getCreditsPerTurnFromAdvancements,
         &City::getCreditsPerTurnFromAdvancements},
        {"building upkeep", &Player::getCreditsPerTurnFromBuildingUpkeep, &City::getCreditsPerTurnFromBuildingUpkeep},
        {"morale from buildings", &Player::getMoraleFromBuildings, &City::getMoraleFromBuildings},
        {"morale", &Player::getMorale, &City::getMorale},
        {"pollution", &Player::getPollution, &City::getPollutionPerTurn},
    };
    // The fixture's cities differ in every value that can differ, so that a
    // sum that reads the wrong value or the wrong cities shows.
    unsigned int nonZero = 0;
    for (const auto& sum : sums) {
        SCOPED_TRACE(sum.name);
        const double expected = (first.*sum.city)() + (second.*sum.city)();
        // Both directions are needed: pilgrims must add its two cities and leave out the foreign
        // one, and bo must report its single city alone.
        EXPECT_DOUBLE_EQ((pilgrims->*sum.player)(), expected);
        EXPECT_DOUBLE_EQ((bo->*sum.player)(), (foreign.*sum.city)());
        nonZero += expected != 0.0 ? 1 : 0;
    }
    // A row where everything is 0 passes whatever the player sums. This floor keeps the table from
    // turning into a comparison of zeros if the content or the staffing changes.
    EXPECT_GE(nonZero, 10u);
    EXPECT_DOUBLE_EQ(pilgrims->getPopulation(), 5.0 + 6.0);
    // With false the getter leaves out pact income, so the result is the plain sum over the
    // cities.
    EXPECT_DOUBLE_EQ(pilgrims->getResearchPerTurn(false), first.getResearchPerTurn() + second.getResearchPerTurn());
    EXPECT_DOUBLE_EQ(pilgrims->getCreditsPerTurn(false), first.getCreditsPerTurn() + second.getCreditsPerTurn());

    // The extremes: the lowest morale and habitat, the highest pollution.
    EXPECT_DOUBLE_EQ(pilgrims->getMoraleMin(), std::min(first.getMorale(), second.getMorale()));
    EXPECT_DOUBLE_EQ(pilgrims->getHabitatMin(), std::min(first.getHabitat(), second.getHabitat()));
    // The maximum is compared with the second city directly. That holds only while this city
    // pollutes more than the first, which the next check secures; a getter that just took the
    // first city would fail.
    EXPECT_DOUBLE_EQ(pilgrims->getPollutionMax(), second.getPollutionPerTurn());
    EXPECT_GT(second.getPollutionPerTurn(), first.getPollutionPerTurn());
}

// The only city here belongs to pilgrims, so bo has none. The lowest and highest values must then
// be 0 and not the start value of a search, and the penalties must come out as 0 although there is
// no need to divide by; a NaN would fail the comparison.
TEST_F(PlayerSums, APlayerWithoutCitiesSumsToNothing) {
    found(3, 2);
    bo->refreshResourceOutput();
    for (double value : {bo->getResearchPerTurn(true), bo->getCreditsPerTurn(true), bo->getFoodPerTurn(),
                         bo->getGrossProductionPerTurn(), bo->getMorale(), bo->getPopulation(), bo->getMoraleMin(),
                         bo->getHabitatMin(), bo->getPollutionMax(), bo->getFoodPenalty(),
                         bo->getMineralsPenalty()}) {
        EXPECT_DOUBLE_EQ(value, 0.0);
    }
}

TEST_F(PlayerSums, PenaltiesMeasureHowFarStockAndIncomeFallShort) {
    City& city = found(3, 2);
    // Sixteen scientists eat 16 and farm nothing.
    staff(city, 0, 0, 0, 16);
    // These two preconditions make the table below plain arithmetic: the need is 16 and the income
    // 0, so only the stock counts.
    ASSERT_DOUBLE_EQ(pilgrims->getFoodPerTurnFromPopulation(), -16.0);
    ASSERT_DOUBLE_EQ(pilgrims->getGrossFoodPerTurn(), 0.0);
    // The penalty is the uncovered part of the need, 1 - (stock + income) / need, kept from going
    // below 0. A stock of 4 covers 4/16, which leaves 0.75; a stock of 40 covers more than the
    // need and still gives 0, not -1.5.
    const struct {
        int food;
        double penalty;
    } cases[] = {{0, 1.0}, {4, 0.75}, {8, 0.5}, {16, 0.0}, {40, 0.0}};
    for (const auto& c : cases) {
        pilgrims->setFood(c.food);
        // The penalty has to be refreshed after each change of stock before it is read, or the
        // getter could still answer for the previous row.
        pilgrims->refreshPenalties();
        EXPECT_DOUBLE_EQ(pilgrims->getFoodPenalty(), c.penalty) << c.food;
        EXPECT_DOUBLE_EQ(pilgrims->getMineralsPenalty(), 0.0) << "scientists use no minerals";
    }

    // Workers without miners: the minerals stock alone feeds production.
    staff(city, 0, 0, 4, 0);
    // Production is what uses up minerals, so it must be above 0 here. Without a need, an empty
    // stock would give no penalty and the check for 1.0 would say nothing.
    const double used = pilgrims->getGrossProductionPerTurn();
    ASSERT_GT(used, 0.0);
    ASSERT_DOUBLE_EQ(pilgrims->getGrossMineralsPerTurn(), 0.0);
    pilgrims->setMinerals(0);
    pilgrims->refreshPenalties();
    EXPECT_DOUBLE_EQ(pilgrims->getMineralsPenalty(), 1.0);
    pilgrims->setMinerals(1000);
    pilgrims->refreshPenalties();
    EXPECT_DOUBLE_EQ(pilgrims->getMineralsPenalty(), 0.0);
}

TEST_F(PlayerSums, ResearchPactsPayAGrowingShareOfThePartnersResearch) {
    City& partner = found(5, 4, bo);
    staff(partner, 0, 0, 0, 4);
    // Taken with false, so the shares below are measured against what the partner makes itself.
    const double research = bo->getResearchPerTurn(false);
    ASSERT_GT(research, 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getResearchPerTurnFromResearchPact(*bo), 0.0) << "no pact";
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    // The share is one percent for the turn of the pact and one more for each turn after it, up to
    // ten: 5 turns give 0.06, 9 give 0.1, and 30 still give 0.1.
    const struct {
        unsigned int turns;
        double share;
    } cases[] = {{0, 0.01}, {1, 0.02}, {5, 0.06}, {9, 0.1}, {30, 0.1}};
    for (const auto& c : cases) {
        setTurn(20 + c.turns);
        EXPECT_NEAR(pilgrims->getResearchPerTurnFromResearchPact(*bo), research * c.share, 1e-12) << c.turns;
        EXPECT_NEAR(pilgrims->getResearchPerTurnFromResearchPacts(), research * c.share, 1e-12) << c.turns;
        EXPECT_NEAR(pilgrims->getResearchPerTurn(true), pilgrims->getResearchPerTurn(false) + research * c.share,
                    1e-12);
    }
    // The partner's own pact income is not passed on again.
    City& own = found(1, 1);
    staff(own, 0, 0, 0, 2);
    setTurn(20);
    // One call to enterResearchPact serves both sides, so bo draws from pilgrims as well. The base
    // is the research without pacts; if it included them, each player's income would depend on the
    // other's and feed back into itself.
    EXPECT_NEAR(bo->getResearchPerTurnFromResearchPact(*pilgrims), pilgrims->getResearchPerTurn(false) * 0.01, 1e-12);
}

TEST_F(PlayerSums, TradingPactsPassOnlyASurplusOn) {
    City& partner = found(5, 4, bo);
    staff(partner, 2, 0, 0, 2);
    const double credits = bo->getCreditsPerTurn(false);
    ASSERT_GT(credits, 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getCreditsPerTurnFromTradingPacts(), 0.0) << "no pact";
    pilgrims->getDiplomacy().enterTradingPact(*bo);
    // Three turns after the pact the share is 1 + 3 = 4 percent, by the same growth as for
    // research.
    setTurn(23);
    EXPECT_NEAR(pilgrims->getCreditsPerTurnFromTradingPact(*bo), credits * 0.04, 1e-12);
    EXPECT_NEAR(pilgrims->getCreditsPerTurnFromTradingPacts(), credits * 0.04, 1e-12);

    // Pact income is booked before the turn: research left over and credits.
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    const double creditsBefore = pilgrims->getCredits();
    const double research = pilgrims->getResearchPerTurnFromResearchPacts();
    ASSERT_GT(research, 0.0);
    // Credits are added to the stock, so they are compared with the amount from before. Research
    // goes to the left-over pool, which is still empty here and so must equal the pact income
    // exactly.
    pilgrims->giveResourcesFromPacts();
    EXPECT_NEAR(pilgrims->getCredits(), creditsBefore + credits * 0.04, 1e-12);
    EXPECT_NEAR(pilgrims->getResearchLeftOver(), research, 1e-12);

    // A partner in deficit passes nothing on.
    for (int i = 0; i < 3; ++i) {
        // The units' cost turns bo's balance negative, which the assertion below confirms. The
        // trading pact is still in force, so without a lower bound pilgrims would now be charged a
        // share of the deficit.
        unit("Guard", *bo, at(0, 0));
    }
    ASSERT_LT(bo->getCreditsPerTurn(false), 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getCreditsPerTurnFromTradingPact(*bo), 0.0);
    EXPECT_DOUBLE_EQ(pilgrims->getCreditsPerTurn(true), pilgrims->getCreditsPerTurn(false));
}

TEST_F(PlayerSums, TurnsRequiredFollowTheRateAndWhatIsLeft) {
    Technology& alloys = world->getTechnologyManager().get("Alloys");
    const double cost = alloys.getCost(&world->getParameters(), pilgrims);
    // Keeps the table below meaningful: a cost near 0 would make the row with cost - 1 left over
    // wrap around in its unsigned type.
    ASSERT_GT(cost, 10.0);
    // Without research nothing is ever done.
    EXPECT_EQ(pilgrims->getResearchTurnsRequired(alloys), "Never");

    City& city = found(3, 2);
    staff(city, 0, 0, 0, 2);
    const double rate = pilgrims->getResearchPerTurn(true);
    ASSERT_GT(rate, 0.0);
    // The expected count is the remaining cost divided by the rate, rounded up, and at least 1. If
    // the cost were 120.5, the second row would have 119 left over and 1.5 to go. The last two
    // rows already hold enough, yet the technology still takes one turn.
    const struct {
        unsigned int leftOver;
        double turns;
    } cases[] = {
        {0, std::ceil(cost / rate)},
        {static_cast<unsigned int>(cost) - 1, std::ceil((cost - std::floor(cost) + 1.0) / rate)},
        {static_cast<unsigned int>(std::ceil(cost)), 1.0},
        {static_cast<unsigned int>(cost) + 50, 1.0},
    };
    for (const auto& c : cases) {
        pilgrims->setResearchLeftOver(c.leftOver);
        EXPECT_EQ(pilgrims->getResearchTurnsRequired(alloys), std::to_string(static_cast<int>(c.turns))) << c.leftOver;
    }
    // A pact partner's research shortens the way.
    pilgrims->setResearchLeftOver(0);
    const std::string alone = pilgrims->getResearchTurnsRequired(alloys);
    City& partner = found(5, 4, bo);
    staff(partner, 0, 0, 0, 8);
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    setTurn(40);
    // Compared as numbers, because as text "9" would sort after "10". The partner has eight
    // scientists and the pact has reached its full ten percent by turn 40, so that the gain is
    // large enough to save at least one whole turn after rounding up.
    EXPECT_LT(std::stoi(pilgrims->getResearchTurnsRequired(alloys)), std::stoi(alone));
}

TEST_F(PlayerSums, TurnsRequiredStopAtNinetyNine) {
    Technology& far = world->getTechnologyManager().get("Singularity");
    City& city = found(3, 2);
    staff(city, 0, 0, 0, 1);
    const double cost = far.getCost(&world->getParameters(), pilgrims);
    // Proves that the uncapped count would exceed 99, so the answer below comes from the limit.
    // The one scientist matters too: with a rate of 0 the answer would be "Never".
    ASSERT_GT(cost / pilgrims->getResearchPerTurn(true), 99.0);
    EXPECT_EQ(pilgrims->getResearchTurnsRequired(far), "99");
}

} // namespace
