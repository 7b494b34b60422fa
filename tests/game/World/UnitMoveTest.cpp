#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "game/World/Combat.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/UnitType.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Order;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// A 24 x 16 land map that the human ("Ann"), the computer ("Bot") and a
// third player ("Cy") have explored; every step on flat land costs 1.
class UnitMove : public tarsune::testing::MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        world->addReceiver(&serverLog);
    }

    // Water everywhere but two islands: columns west to east of row 8, and
    // columns 7 to 9 of rows 6 to 10.
    void makeIslands(int west, int east) {
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 16; ++y) {
                at(x, y).setLand((y == 8 && x >= west && x <= east) || (y >= 6 && y <= 10 && x >= 7 && x <= 9));
            }
        }
    }

    std::vector<std::string> pathOf(const Unit& unit) {
        std::vector<std::string> tiles;
        for (const Territory* t : unit.getLastPath()) {
            tiles.push_back(t->getCoordinatesString());
        }
        return tiles;
    }

    std::size_t unitCount() const {
        const auto& items = world->getUnitManager().getItems();
        return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](Unit* u) { return u != nullptr; }));
    }

    tarsune::testing::MessageLog serverLog;
};

TEST_F(UnitMove, MoveSpendsMovementStepByStep) {
    const struct {
        const char* name;
        bool hills;
        int targetX;
        double movement;
        unsigned int steps;
        double movementLeft;
        bool arrived;
    } cases[] = {
        {"three steps of three", false, 12, 3.0, 3, 0.0, false},
        {"the target within reach", false, 4, 3.0, 2, 1.0, true},
        {"one and a half points", false, 12, 1.5, 2, 0.0, false},
        // Any movement left enters a tile, whatever it costs.
        {"half a point onto hills", true, 12, 0.5, 1, 0.0, false},
        {"three points over hills", true, 12, 3.0, 2, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 16; ++y) {
                setFeature(x, y, c.hills ? "Hills" : "Grassland");
            }
        }
        Unit& marine = addUnit("Marine", 2, 8, *human);
        marine.setTarget(&at(c.targetX, 8), true);
        marine.setMovement(c.movement);
        serverLog.clear();
        EXPECT_EQ(marine.move(), c.arrived);
        EXPECT_EQ(world->getTileDistance(at(2, 8), *marine.getTerritory()), c.steps);
        EXPECT_EQ(marine.getPreviousTerritory(), &at(2, 8));
        EXPECT_DOUBLE_EQ(marine.getMovement(), c.movementLeft);
        EXPECT_TRUE(marine.hasState(Unit::MOVE));
        // The whole distance is one step on the map, from where it began,
        // tile by tile.
        const std::vector<Territory*>& path = marine.getLastPath();
        ASSERT_EQ(path.size(), c.steps + 1);
        EXPECT_EQ(path.front(), &at(2, 8));
        EXPECT_EQ(path.back(), marine.getTerritory());
        for (std::size_t i = 1; i < path.size(); ++i) {
            EXPECT_EQ(world->getTileDistance(*path[i - 1], *path[i]), 1u);
        }
        EXPECT_EQ(serverLog.count(WorldMessage::UNIT_CHANGED), 1u);
        // What the unit sees follows it.
        for (Territory* neighbor : marine.getTerritory()->getNeighbors()) {
            EXPECT_TRUE(human->hasSightedTerritory(*neighbor));
        }
        removeUnit(marine);
    }
}

TEST_F(UnitMove, AMoveThatCannotStartChangesNothing) {
    Unit& marine = addUnit("Marine", 2, 8, *human);
    // Toward its own tile: done at once, nothing sent.
    serverLog.clear();
    EXPECT_TRUE(marine.move());
    EXPECT_TRUE(serverLog.types.empty());

    // Without movement points.
    marine.setTarget(&at(6, 8), true);
    marine.setMovement(0.0);
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(marine.getTerritory(), &at(2, 8));

    // While a unit on its tile plays a stalling animation.
    marine.setMovement(3.0);
    Unit& other = addUnit("Marine", 2, 8, *human);
    other.setState(Unit::FIGHT, true, false, false);
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(marine.getTerritory(), &at(2, 8));
    other.update(2000);
    other.setState(Unit::IDLE, true, false, false);

    // Without a route the order ends and the unit is given its own tile.
    marine.setOrderByName(Order::MOVE, true);
    marine.setTarget(&at(6, 8), true);
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 16; ++y) {
            if (&at(x, y) != &at(2, 8)) {
                at(x, y).setLand(false);
            }
        }
    }
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(marine.getOrder(), nullptr);
    EXPECT_EQ(marine.getTarget(), &at(2, 8));
    EXPECT_DOUBLE_EQ(marine.getMovement(), 3.0);
}

TEST_F(UnitMove, EnemiesOnTheNextStepStopTheMoveBeforeThem) {
    enterWar(*human, *computer);
    addUnit("Marine", 3, 8, *computer);
    Unit& marine = addUnit("Marine", 2, 8, *human);
    human->setSightedTerritories();
    marine.setOrderByName(Order::ATTACK, true);
    marine.setTarget(&at(3, 8), true);
    serverLog.clear();
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(marine.getTerritory(), &at(2, 8));
    EXPECT_DOUBLE_EQ(marine.getMovement(), 3.0);
    EXPECT_FALSE(marine.hasState(Unit::MOVE));
    // Only the last path changed: it holds the start alone, and the unit is
    // announced so that its record carries the new path to the clients.
    EXPECT_EQ(pathOf(marine), std::vector<std::string>{at(2, 8).getCoordinatesString()});
    ASSERT_EQ(serverLog.count(WorldMessage::UNIT_CHANGED), 1u);
    EXPECT_EQ(serverLog.data.back(), &marine);
    // Blocked again, nothing changes and nothing more is announced.
    serverLog.clear();
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(serverLog.count(WorldMessage::UNIT_CHANGED), 0u);
}

// A move that can no longer reach its target ends, and the player whose
// unit it was hears why: what stands on the target when the player sees it,
// or that no way leads there. A computer player's units are not reported.
TEST_F(UnitMove, AMoveThatCanNoLongerReachItsTargetEndsAndTellsThePlayer) {
    auto* natives = new Player(*world, "", "Aliens");
    world->getPlayerManager().add(natives);
    ASSERT_TRUE(natives->isNative());
    enterWar(*human, *natives);
    enterWar(*computer, *natives);
    const struct {
        const char* name;
        bool human;
        bool creature;
        bool water;
        std::vector<std::string> texts;
    } cases[] = {
        {"a creature on the target", true, true, false, {"Units/Marine", "Units/Mindworm"}},
        {"no way to the target", true, false, true, {"Units/Marine"}},
        {"a computer player's unit", false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player& owner = c.human ? *human : *computer;
        Unit& marine = addUnit("Marine", 2, 8, owner);
        Unit* creature = c.creature ? &addUnit("Mindworm", 5, 8, *natives) : nullptr;
        if (creature != nullptr) {
            creature->setHome(nullptr);
        }
        owner.setSightedTerritories();
        marine.setOrderByName(Order::MOVE, true);
        marine.setTarget(&at(5, 8), true);
        if (c.water) {
            at(5, 8).setLand(false);
        }
        const std::size_t before = world->getEventManager().getItems().size();
        for (int turn = 0; turn < 4 && marine.getOrder() != nullptr; ++turn) {
            // A new turn: the last step's animation is over.
            marine.setState(Unit::IDLE, true, false, false);
            marine.setMovement(3.0);
            marine.move();
        }
        EXPECT_EQ(marine.getOrder(), nullptr) << "the order still stands";
        EXPECT_EQ(marine.getTarget(), marine.getTerritory());
        std::vector<std::vector<std::string>> told;
        const auto& events = world->getEventManager().getItems();
        for (std::size_t n = before; n < events.size(); ++n) {
            if (events[n] != nullptr && events[n]->getType() == Event::UnitMoveBlocked) {
                EXPECT_EQ(events[n]->getReceiver(), static_cast<int>(owner.getID()));
                told.push_back(events[n]->getStrings());
            }
        }
        if (c.texts.empty()) {
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(told, std::vector<std::vector<std::string>>{c.texts});
        }
        removeUnit(marine);
        if (creature != nullptr) {
            removeUnit(*creature);
        }
        at(5, 8).setLand(true);
    }
}

TEST_F(UnitMove, ShoresAreCrossedOnlyOnTheFirstStep) {
    makeIslands(2, 4);
    human->setTravelOnWater(true);
    Unit& marine = addUnit("Marine", 3, 8, *human);
    marine.setTarget(&at(8, 8), true);
    // The shore lies two steps away: one step, then the move stops ashore.
    EXPECT_FALSE(marine.move());
    EXPECT_EQ(marine.getTerritory(), &at(4, 8));
    EXPECT_EQ(marine.getTransport(), nullptr);
    EXPECT_DOUBLE_EQ(marine.getMovement(), 2.0);
}

TEST_F(UnitMove, EmbarkingAndDisembarkingCarryTheUnitAcross) {
    // The marine stands alone on a one-tile island.
    makeIslands(4, 4);
    human->setTravelOnWater(true);
    Unit& marine = addUnit("Marine", 4, 8, *human);
    marine.setOrderByName(Order::MOVE, true);
    marine.setTarget(&at(8, 8), true);
    marine.setHealth(0.75);
    marine.setExperience(3.0);
    const std::size_t units = unitCount();
    serverLog.clear();

    EXPECT_FALSE(marine.move());
    // One new transport carries the marine; both stand on the water.
    ASSERT_EQ(unitCount(), units + 1);
    Unit* boat = marine.getTransport();
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->getFreight(), &marine);
    EXPECT_TRUE(boat->isTransport());
    EXPECT_EQ(boat->getType()->getName(), "Transport");
    EXPECT_EQ(boat->getTerritory(), &at(5, 8));
    EXPECT_EQ(marine.getTerritory(), &at(5, 8));
    EXPECT_TRUE(boat->hasState(Unit::APPEAR));
    EXPECT_TRUE(marine.hasState(Unit::MOVE));
    EXPECT_EQ(boat->getOrderName(), Order::MOVE);
    EXPECT_EQ(boat->getTarget(), &at(8, 8));
    EXPECT_EQ(boat->getPlayer(), human);
    EXPECT_DOUBLE_EQ(boat->getMovement(), 0.0);
    EXPECT_DOUBLE_EQ(marine.getMovement(), 0.0);
    EXPECT_DOUBLE_EQ(boat->getHealth(), 0.75);
    EXPECT_DOUBLE_EQ(boat->getExperience(), 3.0);
    EXPECT_EQ(boat->getName(), "Marine Transport");
    EXPECT_EQ(serverLog.count(WorldMessage::UNIT_CREATED), 1u);
    // The marine's Move comes back from the transport's order.
    EXPECT_EQ(marine.getOrderName(), Order::MOVE);
    // Carried units are not their owner's to move.
    EXPECT_FALSE(marine.isSelectable());
    EXPECT_EQ(at(5, 8).getUnitsWithoutTransport(), std::vector<Unit*>{boat});

    // Next turn the transport crosses the water; the shore two steps away
    // waits for the turn after.
    boat->update(500);
    marine.update(1250);
    boat->resetMovement();
    serverLog.clear();
    EXPECT_FALSE(boat->move());
    EXPECT_EQ(boat->getTerritory(), &at(6, 8));
    EXPECT_EQ(marine.getTerritory(), &at(6, 8));
    EXPECT_EQ(marine.getTransport(), boat);
    EXPECT_EQ(serverLog.count(WorldMessage::UNIT_CHANGED), 2u);

    // Then it reaches the far shore and sets the marine down.
    boat->update(1250);
    boat->resetMovement();
    boat->setHealth(0.5);
    EXPECT_FALSE(boat->move());
    EXPECT_EQ(marine.getTerritory(), &at(7, 8));
    EXPECT_EQ(marine.getTransport(), nullptr);
    EXPECT_TRUE(marine.hasState(Unit::MOVE));
    EXPECT_EQ(marine.getOrderName(), Order::MOVE);
    EXPECT_EQ(marine.getTarget(), &at(8, 8));
    EXPECT_DOUBLE_EQ(marine.getMovement(), 0.0);
    EXPECT_DOUBLE_EQ(marine.getHealth(), 0.5);
    EXPECT_DOUBLE_EQ(marine.getExperience(), 3.0);
    EXPECT_EQ(pathOf(marine), (std::vector<std::string>{at(6, 8).getCoordinatesString(),
                                                          at(7, 8).getCoordinatesString()}));
    EXPECT_TRUE(marine.isSelectable());
    // The transport has done its work and goes.
    EXPECT_EQ(boat->getFreight(), nullptr);
    EXPECT_TRUE(boat->hasState(Unit::DISAPPEAR));
    EXPECT_EQ(boat->getTerritory(), &at(6, 8));
    EXPECT_EQ(boat->getTarget(), &at(6, 8));
}

TEST_F(UnitMove, TheLeashHoldsNativesNearHome) {
    world->getParameters().setAlienAggression(2);
    world->getParameters().setTurn(1);
    Player* natives = new Player(*world, "Worms", "Aliens");
    world->getPlayerManager().add(natives);
    ASSERT_TRUE(natives->isNative());
    Unit& worm = addUnit("Mindworm", 5, 8, *natives);
    ASSERT_EQ(worm.getHome(), &at(5, 8));
    const struct {
        unsigned int turn;
        int x;
        bool enters;
    } cases[] = {
        {1, 7, true}, {1, 8, false}, {100, 9, true}, {100, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + " to " + std::to_string(c.x));
        world->getParameters().setTurn(c.turn);
        EXPECT_EQ(worm.canEnterTerritory(at(c.x, 8)), c.enters);
    }
    // A native that lost its home roams freely.
    worm.setHome(nullptr);
    EXPECT_TRUE(worm.canEnterTerritory(at(12, 8)));
}

TEST_F(UnitMove, OrdersApproachTheirRange) {
    Unit& marine = addUnitWith("Marine", "Gun", "None", 2, 8, *human);
    const struct {
        const char* order;
        int targetX;
        bool inRange;
        bool moves;
    } cases[] = {
        // Moving is the Move order's own work.
        {"Move", 6, true, false},
        {"Attack", 3, true, false},
        {"Attack", 6, false, true},
        {"Drop", 9, true, false},
        {"Drop", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " at " + std::to_string(c.targetX));
        marine.setTerritory(&at(2, 8));
        marine.setState(Unit::IDLE, true, false, false);
        marine.setMovement(3.0);
        marine.setOrderByName(c.order, true);
        marine.setTarget(&at(c.targetX, 8), true);
        ASSERT_NE(marine.getOrder(), nullptr);
        EXPECT_EQ(marine.getOrder()->moveInExecutionRange(marine), c.inRange);
        EXPECT_EQ(marine.getTerritory() != &at(2, 8), c.moves);
    }
}

TEST_F(UnitMove, StackedOrdersPoolTheirTurnsOfWork) {
    const struct {
        const char* order;
        unsigned int formers;
        unsigned int turn;
    } cases[] = {
        {"BuildRoad", 1, 3},
        {"BuildRoad", 2, 2},
        {"BuildRoad", 3, 1},
        {"Clear", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " by " + std::to_string(c.formers));
        std::vector<Unit*> formers;
        for (unsigned int i = 0; i < c.formers; ++i) {
            Unit& former = addUnit("Former", 6, 6, *human);
            former.setOrderByName(c.order, true);
            formers.push_back(&former);
        }
        unsigned int done = 0;
        for (unsigned int turn = 1; turn <= 4 && done == 0; ++turn) {
            for (Unit* former : formers) {
                former->executeOrder();
            }
            if (std::any_of(formers.begin(), formers.end(), [](const Unit* u) { return u->getOrder() == nullptr; })) {
                done = turn;
            }
            for (Unit* former : formers) {
                former->process();
            }
        }
        EXPECT_EQ(done, c.turn);
        if (std::string(c.order) == "BuildRoad" && c.formers == 2) {
            // The second former counts the first one's work of the same turn.
            EXPECT_EQ(formers[1]->getOrderDuration(), 2u);
        }
        for (Unit* former : formers) {
            removeUnit(*former);
        }
    }
}

TEST_F(UnitMove, AFightPlaysOutAfterItsAnimation) {
    enterWar(*human, *computer);
    Territory& front = at(8, 8);
    Territory& centre = at(9, 8);
    // The defender's neighbours behind it, and which two are its rear flanks.
    std::vector<Territory*> rear;
    for (Territory* neighbor : centre.getNeighbors()) {
        if (world->getTileDistance(*neighbor, front) == 2) {
            rear.push_back(neighbor);
        }
    }
    ASSERT_EQ(rear.size(), 3u);
    std::vector<Territory*> flanks;
    for (Territory* a : rear) {
        for (Territory* b : rear) {
            if (a < b && world->getTileDistance(*a, *b) == 2) {
                flanks = {a, b};
            }
        }
    }
    ASSERT_EQ(flanks.size(), 2u);
    const struct {
        const char* name;
        const char* attacker;
        const char* armor;
        std::size_t flankers;
        double flanking;
        double power;
        bool retaliation;
    } cases[] = {
        {"alone", "Marine", "None", 0, 0.0, 1.0, true},
        {"one flank", "Marine", "None", 1, 0.25, 1.25, true},
        {"a pincer", "Marine", "None", 2, 0.5, 1.5, true},
        // Its armour does not count for an attacker that draws no fire back.
        {"without retaliation", "Sniper", "Plate", 0, 0.0, 1.0, false},
        {"plated", "Marine", "Plate", 0, 0.0, 2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& striker = addUnitWith(c.attacker, "Gun", c.armor, 6, 8, *human);
        Unit& target = addUnitWith("Marine", "Gun", "None", 9, 8, *computer);
        std::vector<Unit*> flankers;
        for (std::size_t i = 0; i < c.flankers; ++i) {
            flankers.push_back(&addUnit("Marine", 0, 0, *human));
            flankers.back()->setTerritory(flanks[i]);
        }
        human->setSightedTerritories();
        striker.setOrderByName(Order::ATTACK, true);
        striker.setTarget(&centre, true);

        // The move ends next to the enemy, with a point left to strike.
        EXPECT_FALSE(striker.move());
        EXPECT_EQ(striker.getTerritory(), &front);
        EXPECT_DOUBLE_EQ(striker.getMovement(), 1.0);
        // While the step plays, the attack waits.
        EXPECT_FALSE(striker.attack());
        striker.update(1250);
        ASSERT_TRUE(striker.hasState(Unit::IDLE));

        EXPECT_DOUBLE_EQ(striker.getFlankingPowerModifier(&target), c.flanking);
        const double attacking = striker.getAttackingPower(&target);
        EXPECT_DOUBLE_EQ(attacking, c.power);
        const double defending = target.getDefendingPower(&striker, nullptr);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(7);
        orvek::core::Rand twin(7);
        const double strength = twin._get(tarsune::world::Combat::RANDOM_MIN, tarsune::world::Combat::RANDOM_MAX) *
                                attacking;
        double targetDamage = std::min(strength / defending, 1.0);
        double strikerDamage = c.retaliation ? std::min(defending / strength, 1.0) : 0.0;
        if (1.0 - targetDamage < 0.1) {
            targetDamage = 1.0;
        }
        if (1.0 - strikerDamage < 0.1) {
            strikerDamage = 1.0;
        }

        ASSERT_TRUE(striker.attack());
        EXPECT_DOUBLE_EQ(striker.getMovement(), 0.0);
        EXPECT_TRUE(striker.hasState(Unit::FIGHT));
        EXPECT_TRUE(target.hasState(c.retaliation ? Unit::FIGHT : Unit::ENDURE));
        // Until the animation ends the health is the one from before.
        EXPECT_DOUBLE_EQ(target.getHealth(), 1.0);
        EXPECT_DOUBLE_EQ(striker.getHealth(), 1.0);
        EXPECT_TRUE(centre.hasUnitOrOperationWithStallingState());
        EXPECT_NEAR(target.getHealthDamageTaken(), targetDamage, 1e-12);
        EXPECT_NEAR(striker.getHealthDamageTaken(), strikerDamage, 1e-12);

        striker.update(2000);
        target.update(2000);
        EXPECT_NEAR(target.getHealth(), 1.0 - targetDamage, 1e-12);
        EXPECT_NEAR(striker.getHealth(), 1.0 - strikerDamage, 1e-12);
        EXPECT_TRUE(target.hasState(targetDamage == 1.0 ? Unit::DIE : Unit::SUFFER));

        removeUnit(striker);
        removeUnit(target);
        for (Unit* flanker : flankers) {
            removeUnit(*flanker);
        }
    }
}

TEST_F(UnitMove, ArrivingInAnUndefendedEnemyCityCapturesIt) {
    enterWar(*human, *computer);
    City& city = addCity(9, 8, *computer);
    Unit& marine = addUnitWith("Marine", "Gun", "None", 8, 8, *human);
    human->setSightedTerritories();
    marine.setOrderByName(Order::ATTACK, true);
    marine.setTarget(&at(9, 8), true);
    const std::size_t events = world->getEventManager().getItems().size();
    // No defender: the attack walks in.
    EXPECT_TRUE(marine.attack());
    EXPECT_EQ(marine.getTerritory(), &at(9, 8));
    EXPECT_EQ(city.getPlayer(), human);
    // The owner is warned of the enemy, then both sides hear of the capture;
    // the loser of its last city also hears it is gone, and the winner that
    // it took an enemy city and saw a faction end.
    std::vector<std::pair<unsigned int, int>> raised;
    const auto& items = world->getEventManager().getItems();
    for (std::size_t i = events; i < items.size(); ++i) {
        ASSERT_NE(items[i], nullptr);
        raised.emplace_back(items[i]->getType(), items[i]->getReceiver());
    }
    EXPECT_EQ(raised, (std::vector<std::pair<unsigned int, int>>{{Event::EnemyDetected, 1},
                                                                {Event::UnitCapturedCity, 0},
                                                                {Event::CityCapturedByPlayer, 1},
                                                                {Event::FlavorLostCityControl, 1},
                                                                {Event::FlavorEnemyCityCaptured, 0},
                                                                {Event::FlavorEliminatedFaction, 0}}));
}

TEST_F(UnitMove, DisplacementFindsTheNearestTileAllowed) {
    Unit& marine = addUnit("Marine", 6, 6, *human);
    Territory& start = at(6, 6);
    std::vector<Territory*> ring(start.getNeighbors().begin(), start.getNeighbors().end());
    // The tile and its first neighbour turn to water: the second neighbour
    // in ID order is the nearest tile left.
    start.setLand(false);
    ring[0]->setLand(false);
    serverLog.clear();
    start.displaceUnitsWithoutPermissionToEnter();
    EXPECT_EQ(marine.getTerritory(), ring[1]);
    EXPECT_TRUE(marine.hasState(Unit::DISPLACE));
    EXPECT_EQ(marine.getLastPath(), (std::vector<Territory*>{&start, ring[1]}));
    EXPECT_EQ(serverLog.count(WorldMessage::UNIT_CHANGED), 1u);

    // With the whole ring under water the search goes one ring farther.
    marine.setTerritory(&start);
    for (Territory* t : ring) {
        t->setLand(false);
    }
    Territory* farther = start.getClosestTerritoryThatCanBeEntered(marine);
    ASSERT_NE(farther, nullptr);
    EXPECT_EQ(world->getTileDistance(start, *farther), 2u);
    EXPECT_TRUE(marine.displace());
    EXPECT_EQ(marine.getTerritory(), farther);

    // A unit that may stay, natives and carried units stay put.
    Player* natives = new Player(*world, "Worms", "Aliens");
    world->getPlayerManager().add(natives);
    Unit& worm = addUnit("Mindworm", 12, 12, *natives);
    at(12, 4).setLand(false);
    Unit& boat = addUnit("Transport", 12, 4, *human);
    Unit& rider = addUnit("Marine", 12, 4, *human);
    boat.setFreight(&rider);
    at(12, 12).setLand(false);
    at(12, 12).displaceUnitsWithoutPermissionToEnter();
    at(12, 4).displaceUnitsWithoutPermissionToEnter();
    EXPECT_EQ(worm.getTerritory(), &at(12, 12));
    EXPECT_EQ(rider.getTerritory(), &at(12, 4));
    EXPECT_EQ(boat.getTerritory(), &at(12, 4));

    // Nowhere to go: nothing changes.
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 16; ++y) {
            at(x, y).setLand(false);
        }
    }
    Territory* before = marine.getTerritory();
    const std::vector<Territory*> path = marine.getLastPath();
    EXPECT_EQ(before->getClosestTerritoryThatCanBeEntered(marine), nullptr);
    EXPECT_FALSE(marine.displace());
    EXPECT_EQ(marine.getTerritory(), before);
    EXPECT_EQ(marine.getLastPath(), path);
}

TEST_F(UnitMove, DropPodsLandUnitsFromTheirCities) {
    Unit& marine = addUnit("Marine", 4, 4, *human);
    marine.setTarget(&at(14, 10), true);
    // Outside a city, or in another player's, there is no pod to take.
    addPod(*human);
    EXPECT_FALSE(marine.drop());
    Unit& visitor = addUnit("Marine", 6, 6, *human);
    visitor.setTarget(&at(14, 10), true);
    addCity(6, 6, *computer);
    EXPECT_FALSE(visitor.drop());
    addCity(4, 4, *human);
    // No idle pod of the owner.
    world->getOperationManager().remove(0, true);
    addPod(*computer);
    EXPECT_FALSE(marine.drop());
    EXPECT_EQ(marine.getTerritory(), &at(4, 4));

    tarsune::world::Operation& pod = addPod(*human);
    EXPECT_TRUE(marine.drop());
    EXPECT_EQ(marine.getTerritory(), &at(14, 10));
    EXPECT_TRUE(marine.hasState(Unit::DROP));
    EXPECT_DOUBLE_EQ(marine.getMovement(), 0.0);
    EXPECT_EQ(marine.getLastPath(), (std::vector<Territory*>{&at(4, 4), &at(14, 10)}));
    EXPECT_EQ(pod.getTerritory(), &at(14, 10));
    ASSERT_NE(pod.getOrder(), nullptr);
    EXPECT_EQ(pod.getOrder()->getName(), Order::DEPLOY);
    EXPECT_TRUE(human->hasSightedTerritory(at(15, 10)));
    // On its target the landing is done.
    EXPECT_TRUE(marine.drop());

    // The Drop order fits the target itself once the landing has played.
    marine.setTarget(&at(3, 3), true);
    EXPECT_EQ(marine.getDropTarget(), nullptr);
    EXPECT_EQ(marine.getTarget(), &at(3, 3));
    marine.update(2000);
    EXPECT_EQ(marine.getDropTarget(), &at(3, 3));
    EXPECT_EQ(marine.getTarget(), &at(3, 3));
    Unit& former = addUnit("Former", 4, 4, *human);
    EXPECT_EQ(former.getDropTarget(), nullptr);
}

TEST_F(UnitMove, OwnCitiesNearTheUnit) {
    Unit& marine = addUnit("Marine", 4, 8, *human);
    EXPECT_EQ(marine.getClosestAlliedCityByTileDistance(), nullptr);
    EXPECT_EQ(marine.getClosestAlliedCityByPathLength(), nullptr);
    City& far = addCity(12, 8, *human);
    City& near = addCity(7, 8, *human);
    addCity(5, 8, *computer);
    EXPECT_EQ(marine.getClosestAlliedCityByTileDistance(), &near);
    EXPECT_EQ(marine.getClosestAlliedCityByPathLength(), &near);
    // Of equally near cities the first in the table wins.
    marine.setTerritory(&at(12, 12));
    City& first = addCity(12, 10, *human);
    addCity(12, 14, *human);
    EXPECT_EQ(marine.getClosestAlliedCityByTileDistance(), &first);
    EXPECT_EQ(marine.getClosestAlliedCityByPathLength(), &first);
    // Standing in an own city, that city it is.
    marine.setTerritory(&at(12, 8));
    EXPECT_EQ(marine.getClosestAlliedCityByPathLength(), &far);
}

TEST_F(UnitMove, FoundingACityClearsTheTile) {
    language->set("Cities/NeutralCount", "1");
    language->set("Cities/Neutral0", "Haven");
    Unit& settler = addUnit("Settler", 6, 6, *human);
    at(6, 6).setFeatures({&world->getFeatureManager().get("Grassland"), &world->getFeatureManager().get("Fungus")});
    const std::size_t cities = world->getCityManager().getItems().size();
    serverLog.clear();
    settler.buildCity();
    City* city = at(6, 6).getCity();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getPlayer(), human);
    EXPECT_EQ(city->getTerritory(), &at(6, 6));
    EXPECT_EQ(world->getCityManager().getItems().size(), cities + 1);
    EXPECT_EQ(serverLog.count(WorldMessage::CITY_CREATED), 1u);
    EXPECT_EQ(city->getName(), "Haven");
    // The vegetation went, the terrain stayed.
    EXPECT_TRUE(at(6, 6).hasFeature("Grassland"));
    EXPECT_FALSE(at(6, 6).hasFeature("Fungus"));
    EXPECT_EQ(settler.getTerritory(), &at(6, 6));
    // A second city on the same tile is not founded.
    settler.buildCity();
    EXPECT_EQ(at(6, 6).getCity(), city);
    EXPECT_EQ(serverLog.count(WorldMessage::CITY_CREATED), 1u);
    // Out of names the settler stays a settler and nothing is founded.
    Unit& other = addUnit("Settler", 9, 9, *human);
    other.buildCity();
    EXPECT_EQ(at(9, 9).getCity(), nullptr);
    EXPECT_EQ(world->getCityManager().getItems().size(), cities + 1);
}

TEST_F(UnitMove, AttackDistanceStopsInWeaponRange) {
    enterWar(*human, *computer);
    addUnitWith("Marine", "Gun", "None", 6, 8, *computer);
    Unit& marine = addUnitWith("Marine", "Gun", "None", 2, 8, *human);
    human->addRevealedTerritory(at(6, 8));
    human->setSightedTerritories();
    marine.setOrderByName(Order::MOVE, true);
    // Moving in would be refused; attacking needs three steps to be in range.
    EXPECT_EQ(human->getPathfinder().getDistance(at(2, 8), at(6, 8), &marine), -1);
    EXPECT_EQ(marine.getEstimatedAttackDistance(at(6, 8)), 3);
    EXPECT_EQ(marine.getOrderName(), Order::MOVE);
    EXPECT_EQ(marine.getOrderDuration(), 0u);
}

TEST_F(UnitMove, RouteSearchesFollowAReplacedMap) {
    const auto route = [this] {
        return tilesOf(human->getPathfinder().getPath(at(2, 8), at(6, 8), nullptr, 0));
    };
    const std::vector<std::string> expected = route();
    ASSERT_EQ(expected.size(), 5u);
    // Emptied, the world leaves the search without territories; refilled,
    // the search runs over the new ones.
    world->destroy(false);
    EXPECT_FALSE(human->getPathfinder().isInitialized());
    world->getGenerator().generateTerritories();
    for (Territory* territory : world->getTerritoryManager().getItems()) {
        territory->setLand(true);
    }
    EXPECT_EQ(route(), expected);
    for (const auto& node : human->getPathfinder().getNodes()) {
        EXPECT_EQ(node.territory, &world->getTerritoryManager().get(node.territory->getID()));
    }
}

} // namespace
