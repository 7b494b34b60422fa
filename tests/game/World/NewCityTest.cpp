// A faction's first cities on the game's own data set, founded by a settler
// as a player founds them: the first colonist works where the city produces,
// and stays there through the turns that follow, queue or no queue; the
// governor keeps the faction's food and minerals lasting and leaves the
// colonists the player placed by hand where they are.

#include <cmath>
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

// Whether the faction's minerals last the governor's ten turns once the city
// has the given colonists at work and in the mines, every other pool as it
// stands; the city is left as it was.
bool mineralsLastWith(City& city, unsigned int miners, unsigned int workers) {
    Player& player = *city.getPlayer();
    const unsigned int keptMiners = city.getMiners();
    const unsigned int keptWorkers = city.getWorkers();
    const unsigned int keptScientists = city.getScientists();
    const unsigned int keptPopulation = city.getPopulation();
    // The miners go through the scientists, who harvest nothing.
    const auto setMiners = [&](unsigned int count) {
        city.transferColonists(1, 3, city.getMiners());
        city.setResearchColonists(count);
        city.transferColonists(3, 1, count);
        city.setResearchColonists(keptScientists);
    };
    setMiners(miners);
    city.setProductionColonists(workers);
    city.setPopulation(keptPopulation - keptMiners - keptWorkers + miners + workers);
    city.refreshHarvestingTerritories();
    const bool lasts = player.getMinerals() + 10.0 * player.getMineralsPerTurn() >= 0.0;
    setMiners(keptMiners);
    city.setProductionColonists(keptWorkers);
    city.setPopulation(keptPopulation);
    city.refreshHarvestingTerritories();
    return lasts;
}

// Sets the city's pools by hand, without locking them.
void setPools(City& city, unsigned int farmers, unsigned int miners, unsigned int workers, unsigned int scientists) {
    city.setPopulation(farmers + miners + workers + scientists);
    city.transferColonists(0, 3, city.getFarmers());
    city.transferColonists(1, 3, city.getMiners());
    city.setProductionColonists(0);
    city.setResearchColonists(farmers + miners + scientists);
    city.transferColonists(3, 0, farmers);
    city.transferColonists(3, 1, miners);
    city.setProductionColonists(workers);
    city.refreshHarvestingTerritories();
    ASSERT_EQ(city.getFarmers(), farmers);
    ASSERT_EQ(city.getMiners(), miners);
    ASSERT_EQ(city.getWorkers(), workers);
    ASSERT_EQ(city.getScientists(), scientists);
}

// The governor's rules, each with a case of its own, in a faction whose
// headquarters holds workers the player locked there: their draw is the
// faction's, which the city of the case must make up for.
class GovernorTest : public NewCityTest {
protected:
    void SetUp() override {
        NewCityTest::SetUp();
        world = makeGame(true, 0, 1);
        world->create(1357u);
        ada = &world->getPlayerManager().get(0);
        ada->setMinerals(1000);
        ada->setFood(100000);
        capital = foundCity(*world, *ada);
        ASSERT_NE(capital, nullptr);
        ASSERT_EQ(ada->getHeadquarters(), capital);
    }

    // The headquarters' colonists all at work, locked there.
    void drawWith(unsigned int workers) {
        setPools(*capital, 0, 0, workers, 0);
        if (!capital->getColonistLocks()[2]) {
            capital->toggleColonistLock(2);
        }
    }

    std::unique_ptr<tarsune::world::World> world;
    Player* ada = nullptr;
    City* capital = nullptr;
};

// The city's one colonist the governor's, the minerals spent: it goes to the
// mines while the stock would not last the governor's ten turns with it at
// work, and back to work in the first turn it would, by the same ten turns:
// no city-turn mines while the stock would carry the worker. The city's
// screen has the mines' reason: the turn in which the minerals would run out
// with the colonist at work.
TEST_F(GovernorTest, AMinerGoesBackToWorkAsSoonAsTheMineralsLastTheGovernorsTurns) {
    City* city = foundCity(*world, *ada, [](const City& each) { return each.getMinersMax() > 0; });
    ASSERT_NE(city, nullptr);
    // As many workers in the headquarters as the city's miner can make up
    // for, and no more: the stock grows while the colonist mines and shrinks
    // while it works.
    unsigned int workers = 1;
    for (; workers < 12; ++workers) {
        drawWith(workers);
        setPools(*city, 0, 1, 0, 0);
        const double mining = ada->getMineralsPerTurn();
        setPools(*city, 0, 0, 1, 0);
        const double working = ada->getMineralsPerTurn();
        if (mining > 0.0 && working < 0.0) {
            break;
        }
    }
    ASSERT_LT(workers, 12u) << "no draw that the city's miner makes up for";
    ada->setMinerals(0);
    unsigned int mined = 0;
    unsigned int workedAfterMining = 0;
    for (unsigned int turn = 0; turn < 60 && workedAfterMining < 2; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn) + ", minerals " + std::to_string(ada->getMinerals()));
        ada->setFood(100000);
        capital->setGrowth(0.0);
        city->setGrowth(0.0);
        ada->process();
        ASSERT_EQ(capital->getWorkers(), workers);
        ASSERT_EQ(city->getPopulation(), 1u) << "the case wants a city of one colonist";
        ASSERT_EQ(city->getMiners() + city->getWorkers(), 1u);
        if (city->getMiners() == 1) {
            ++mined;
            EXPECT_FALSE(mineralsLastWith(*city, 0, 1)) << "the colonist mines though the stock lasts with it at work";
            // The reason the screen gives: with the colonist at work the
            // stock covers the turns before that one, not that one.
            const unsigned int shortage = city->getMineralShortageTurnWithoutMiner();
            EXPECT_GE(shortage, 1u);
            EXPECT_LE(shortage, 10u);
            city->transferColonists(1, 2, 1);
            const double stock = ada->getMinerals();
            const double perTurn = ada->getMineralsPerTurn();
            city->transferColonists(2, 1, 1);
            EXPECT_GE(stock + (shortage - 1.0) * perTurn, 0.0) << "shortage in turn " << shortage;
            EXPECT_LT(stock + shortage * perTurn, 0.0) << "shortage in turn " << shortage;
        } else {
            EXPECT_EQ(city->getMineralShortageTurnWithoutMiner(), 0u) << "a reason to mine while nobody mines";
            if (mined > 0) {
                ++workedAfterMining;
            }
        }
    }
    EXPECT_GT(mined, 0u) << "the colonist never mined; the case wants it to";
    EXPECT_GT(workedAfterMining, 0u) << "the colonist never went back to work";
}

// The stock set so that the faction's minerals last the governor's turns,
// but not with one more worker: the city's next colonist mines, whether it
// would be the city's first worker or a further one.
TEST_F(GovernorTest, AWorkersDrawIsMetByMinersBeforeMoreWorkersAreAdded) {
    drawWith(4);
    City* city = foundCity(*world, *ada, [](const City& each) { return each.getMinersMax() >= 3; });
    ASSERT_NE(city, nullptr);
    // The farmers and scientists locked empty, so that only miners and
    // workers take the colonist, the workers being the fewer.
    city->toggleColonistLock(0);
    city->toggleColonistLock(3);
    const struct Case {
        const char* name;
        unsigned int miners;
        unsigned int workers;
    } cases[] = {
        {"the city's first worker waits", 1, 0},
        {"a second worker waits", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPools(*city, 0, c.miners, c.workers, 0);
        ada->setMinerals(0);
        const double perTurn = ada->getMineralsPerTurn();
        ASSERT_LT(perTurn, 0.0);
        ada->setMinerals(static_cast<unsigned int>(std::ceil(-10.0 * perTurn)));
        ASSERT_TRUE(mineralsLastWith(*city, c.miners, c.workers));
        ASSERT_FALSE(mineralsLastWith(*city, c.miners, c.workers + 1));
        city->setPopulation(c.miners + c.workers + 1);
        city->allocateIdleColonists();
        EXPECT_EQ(city->getMiners(), c.miners + 1);
        EXPECT_EQ(city->getWorkers(), c.workers);
    }
}

// A further city's first colonist, at the founding: at work while the
// faction's minerals last with it, in the mines while they would not.
TEST_F(GovernorTest, AFurtherCitysFirstColonistMinesWhereTheMineralsWouldNotLastWithItAtWork) {
    drawWith(4);
    const struct Case {
        const char* name;
        unsigned int minerals;
        unsigned int miners;
    } cases[] = {
        {"minerals to spare", 1000, 0},
        {"no minerals", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ada->setMinerals(c.minerals);
        City* city = foundCity(*world, *ada, [](const City& each) { return each.getMinersMax() > 0; });
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->getMiners(), c.miners);
        EXPECT_EQ(city->getWorkers(), 1u - c.miners);
    }
}

// A city's first worker is the last colonist the governor takes to the
// mines, but it takes it there once the minerals run short: a worker whose
// draw no miner meets makes nothing in the end.
TEST_F(GovernorTest, TheCitysFirstWorkerGoesToTheMinesWhenTheMineralsWouldNotLast) {
    drawWith(4);
    City* city = foundCity(*world, *ada, [](const City& each) { return each.getMinersMax() > 0; });
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->getWorkers(), 1u);
    ada->setMinerals(0);
    city->refreshHarvestingTerritories();
    ASSERT_FALSE(mineralsLastWith(*city, 0, 1));
    city->process(1);
    EXPECT_EQ(city->getMiners(), 1u);
    EXPECT_EQ(city->getWorkers(), 0u);
}

// A city whose stock would not carry its first worker, the minerals lasting
// as they are: the colonists the food can spare go to the mines, so that
// the stock fills and the worker comes back the sooner.
TEST_F(GovernorTest, ACityWithoutAWorkerFillsTheMinesWithTheColonistsTheFoodCanSpare) {
    drawWith(4);
    City* city = foundCity(*world, *ada, [](const City& each) {
        return each.getMinersMax() >= 2 && each.getFarmersMax() >= 1;
    });
    ASSERT_NE(city, nullptr);
    const struct Case {
        const char* name;
        unsigned int farmers;
        unsigned int scientists;
    } cases[] = {
        {"a scientist", 0, 1},
        {"a farmer", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ada->setFood(100000);
        setPools(*city, c.farmers, 1, 0, c.scientists);
        ada->setMinerals(0);
        const double perTurn = ada->getMineralsPerTurn();
        ASSERT_LT(perTurn, 0.0);
        ada->setMinerals(static_cast<unsigned int>(std::ceil(-10.0 * perTurn)));
        ASSERT_TRUE(mineralsLastWith(*city, 1, 0));
        ASSERT_FALSE(mineralsLastWith(*city, 0, 1));
        city->process(1);
        EXPECT_EQ(city->getMiners(), 2u);
        EXPECT_EQ(city->getWorkers(), 0u);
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

// A placement by hand undone: moving the colonists back where they came
// from opens the lock the placement set, so that the governor may place the
// city's next colonist in that pool again; a lock the player set before,
// or colonists the move back leaves there, keep it.
TEST_F(NewCityTest, MovingColonistsBackOpensTheLockTheirPlacementSet) {
    auto world = makeGame(true, 0, 1);
    world->create(1357u);
    Player& ada = world->getPlayerManager().get(0);
    ada.setFood(100000);
    City* city = foundCity(*world, ada, [](const City& each) { return each.getMinersMax() >= 3; });
    ASSERT_NE(city, nullptr);
    const auto byHand = [&](unsigned int from, unsigned int to, unsigned int count) {
        const tarsune::world::TransferColonists command(*city, from, to, count);
        ASSERT_FALSE(command.check(*world, ada.getID()).has_value());
        command.apply(*world, ada.getID());
    };
    const struct Case {
        const char* name;
        bool lockedBefore;
        unsigned int placed;
        unsigned int back;
        bool minersLocked;
    } cases[] = {
        {"all moved back", false, 1, 1, false},
        {"two placed, both moved back", false, 2, 2, false},
        {"two placed, one moved back", false, 2, 1, true},
        {"the player's own lock", true, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ada.setMinerals(1000);
        setPools(*city, 0, 0, 3, 0);
        if (c.lockedBefore) {
            city->toggleColonistLock(1);
        }
        byHand(2, 1, c.placed);
        ASSERT_EQ(city->getMiners(), c.placed);
        ASSERT_TRUE(city->getColonistLocks()[1]);
        byHand(1, 2, c.back);
        ASSERT_EQ(city->getMiners(), c.placed - c.back);
        EXPECT_EQ(city->getColonistLocks()[1], c.minersLocked);
        EXPECT_FALSE(city->getColonistLocks()[2]) << "the move back locked the pool the colonists came from";
        // The city grows while the faction's minerals would not last: the
        // governor may take its new colonist to the mines, unless the
        // player holds them.
        ada.setMinerals(0);
        city->refreshHarvestingTerritories();
        ASSERT_LT(ada.getMinerals() + 10.0 * ada.getMineralsPerTurn(), 0.0);
        city->setPopulation(city->getPopulation() + 1);
        city->allocateIdleColonists();
        EXPECT_EQ(city->getMiners(), c.placed - c.back + (c.minersLocked ? 0 : 1));
        for (unsigned int pool = 0; pool < 4; ++pool) {
            if (city->getColonistLocks()[pool]) {
                city->toggleColonistLock(pool);
            }
        }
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
