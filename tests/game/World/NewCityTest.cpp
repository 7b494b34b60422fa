// A faction's first cities on the game's own data set, founded by a settler
// as a player founds them: the first colonist works where the city produces,
// and stays there through the turns that follow, queue or no queue; the
// governor keeps the faction's food and minerals lasting and leaves the
// colonists the player placed by hand where they are.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Commands/TransferColonists.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class NewCityTest : public tarsune::testing::GameTest {};

TEST_F(NewCityTest, TheFirstColonistOfANewCityProducesAndStaysThere) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    // Minerals to last the turns ahead, whatever the cities' workers use.
    ada.setMinerals(1000);
    // The headquarters, then a second city.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n == 0 ? "the first city" : "a second city");
        City* city = foundCity(*world, ada);
        ASSERT_NE(city, nullptr);
        ASSERT_EQ(city->getPopulation(), 1u);
        EXPECT_EQ(city->getWorkers(), 1u);
        EXPECT_GT(city->getProductionPerTurn(), 0.0);
        // A turn of the city with nothing to build keeps the worker.
        city->getProductionQueue().clear();
        city->process(0);
        city->process(1);
        EXPECT_EQ(city->getWorkers(), 1u);
        EXPECT_GT(city->getProductionPerTurn(), 0.0);
    }
}

// Five cities of one colonist each, the faction's stock of minerals empty:
// a worker's draw is met by miners before more cities work, so that the
// minerals last and no production is lost to their shortage, turn after
// turn, and some city still produces.
TEST_F(NewCityTest, FiveCitiesOfOneColonistKeepTheirMineralsLasting) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(0);
    std::vector<City*> cities;
    for (int n = 0; n < 5; ++n) {
        City* city = foundCity(*world, ada);
        ASSERT_NE(city, nullptr);
        cities.push_back(city);
    }
    for (unsigned int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ada.process();
        double production = 0.0;
        for (const City* city : cities) {
            ASSERT_EQ(city->getPopulation(), 1u) << "a city grew; the case wants cities of one colonist";
            EXPECT_DOUBLE_EQ(city->getProductionPerTurnFromMineralShortage(), 0.0) << city->getName();
            production += city->getProductionPerTurn();
        }
        EXPECT_GE(ada.getMinerals() + 10.0 * ada.getMineralsPerTurn(), 0.0) << "the minerals would not last";
        EXPECT_GT(production, 0.0) << "no city produces";
        // The cities stay at one colonist.
        for (City* city : cities) {
            city->setGrowth(0.0);
        }
    }
}

// A colonist the player moves by hand stays where the player put it: the
// pool it joined locks, and the city's turns that follow leave it there,
// though the governor would have it work.
TEST_F(NewCityTest, AColonistPlacedByHandStaysWhereThePlayerPutIt) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(1000);
    City* city = foundCity(*world, ada, [](const City& each) { return each.getMinersMax() > 0; });
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->getWorkers(), 1u);
    const tarsune::world::TransferColonists command(*city, 2, 1, 1);
    ASSERT_FALSE(command.check(*world, ada.getID()).has_value());
    command.apply(*world, ada.getID());
    ASSERT_EQ(city->getMiners(), 1u);
    EXPECT_TRUE(city->getColonistLocks()[1]);
    for (unsigned int turn = 0; turn < 3; ++turn) {
        ada.process();
        EXPECT_EQ(city->getMiners(), 1u) << "turn " << turn;
        EXPECT_EQ(city->getWorkers(), 0u) << "turn " << turn;
    }
}

// The colonists a lock held leave the city (the worker goes with a settler):
// the emptied pool's lock opens, so that the city's next colonist may work
// there again rather than the city producing nothing for good.
TEST_F(NewCityTest, APoolEmptiedByTheCityLosingItsColonistsIsLockedNoMore) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(1000);
    ada.setFood(1000);
    City* city = foundCity(*world, ada, [](const City& each) { return each.getMinersMax() > 0; });
    ASSERT_NE(city, nullptr);
    city->setPopulation(2);
    city->allocateIdleColonists();
    ASSERT_EQ(city->getWorkers() + city->getMiners() + city->getFarmers() + city->getScientists(), 2u);
    // By hand: both colonists workers, then one of them a miner; each pool
    // a colonist joined locks.
    for (unsigned int from : {0u, 1u, 3u}) {
        if (const unsigned int count = city->getColonists(from); count > 0) {
            tarsune::world::TransferColonists(*city, from, 2, count).apply(*world, ada.getID());
        }
    }
    tarsune::world::TransferColonists(*city, 2, 1, 1).apply(*world, ada.getID());
    ASSERT_EQ(city->getMiners(), 1u);
    ASSERT_EQ(city->getWorkers(), 1u);
    ASSERT_TRUE(city->getColonistLocks()[1]);
    ASSERT_TRUE(city->getColonistLocks()[2]);
    // The worker leaves with a settler.
    city->setPopulation(1);
    city->allocateIdleColonists();
    ASSERT_EQ(city->getWorkers(), 0u);
    ASSERT_EQ(city->getMiners(), 1u);
    EXPECT_FALSE(city->getColonistLocks()[2]) << "the emptied pool stays locked";
    EXPECT_TRUE(city->getColonistLocks()[1]) << "the miner the player placed is still there";
    // The city grows again: its new colonist works.
    city->setPopulation(2);
    city->allocateIdleColonists();
    EXPECT_EQ(city->getMiners(), 1u);
    EXPECT_EQ(city->getWorkers(), 1u);
    EXPECT_GT(city->getProductionPerTurn(), 0.0);
}

// A city the player keeps at work while the faction has no food starves:
// its owner hears of it, in the turn it loses a colonist and in the turn
// before, by the city's name.
TEST_F(NewCityTest, AStarvingCityIsReported) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(1000);
    City* city = foundCity(*world, ada);
    ASSERT_NE(city, nullptr);
    city->setPopulation(6);
    city->allocateIdleColonists();
    for (unsigned int pool : {0u, 1u, 3u}) {
        const tarsune::world::TransferColonists command(*city, pool, 2, city->getColonists(pool));
        command.apply(*world, ada.getID());
    }
    ASSERT_EQ(city->getWorkers(), 6u);
    const auto starving = [&] {
        unsigned int count = 0;
        for (const tarsune::world::Event* event : world->getEventManager().getItems()) {
            if (event != nullptr && event->getType() == tarsune::world::Event::CityStarving &&
                event->getReceiver() == static_cast<int>(ada.getID()) &&
                event->getTurn() == world->getParameters().getTurn()) {
                EXPECT_EQ(event->getStrings(), std::vector<std::string>{city->getName()});
                ++count;
            }
        }
        return count;
    };
    bool lost = false;
    for (unsigned int turn = 0; turn < 6 && !lost; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ada.setFood(0);
        world->getParameters().setTurn(world->getParameters().getTurn() + 1);
        const unsigned int before = city->getPopulation();
        ada.process();
        ASSERT_LT(city->getGrowthPerTurnFromStarvation(), 0.0);
        lost = city->getPopulation() < before;
        if (lost || city->getGrowth() + city->getGrowthPerTurn() < 0.0) {
            EXPECT_EQ(starving(), 1u);
        }
    }
    EXPECT_TRUE(lost) << "hunger cost the city no colonist";
}

// Colonists placed while the food lasted are moved to the fields in the
// city's turn once it would not last: the scientists, the workers beyond the
// city's first; a locked pool is left as the player put it.
TEST_F(NewCityTest, TheGovernorFarmsOnceTheFoodWouldNotLast) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setMinerals(1000);
    City* city = foundCity(*world, ada, [](const City& each) { return each.getFarmersMax() >= 2; });
    ASSERT_NE(city, nullptr);
    // The city's colonists as the player left them: workers, then
    // scientists.
    const auto place = [&](unsigned int workers, unsigned int scientists) {
        city->setPopulation(workers + scientists);
        city->allocateIdleColonists();
        for (unsigned int pool : {0u, 1u, 2u}) {
            city->transferColonists(pool, 3, city->getColonists(pool));
        }
        city->transferColonists(3, 2, workers);
        ASSERT_EQ(city->getWorkers(), workers);
        ASSERT_EQ(city->getScientists(), scientists);
    };
    const struct Case {
        const char* name;
        unsigned int workers;
        unsigned int scientists;
        bool farmersLocked;
        unsigned int farmers;
        unsigned int workersLeft;
    } cases[] = {
        {"a scientist farms", 1, 2, false, 1, 1},
        {"a worker beyond the first farms", 3, 0, false, 1, 1},
        {"locked farmers take nobody", 1, 2, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ada.setFood(0);
        place(c.workers, c.scientists);
        ASSERT_LT(ada.getFood() + 10.0 * ada.getFoodPerTurn(), 0.0);
        if (c.farmersLocked) {
            city->toggleColonistLock(0);
        }
        city->process(1);
        EXPECT_GE(city->getWorkers(), c.workersLeft);
        EXPECT_GE(city->getFarmers(), c.farmers);
        if (c.farmers == 0) {
            EXPECT_EQ(city->getFarmers(), 0u);
        }
        EXPECT_EQ(city->getFarmers() + city->getMiners() + city->getWorkers() + city->getScientists(),
                  city->getPopulation());
        if (c.farmersLocked) {
            city->toggleColonistLock(0);
        }
    }
}

} // namespace
