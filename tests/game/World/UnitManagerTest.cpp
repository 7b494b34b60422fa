/*
 * Tests how a world's unit manager orders the running of its units, defers their deletion and
 * answers queries about them. The tests pass in callbacks that record or count the units they are
 * called with, while the shared log counts the messages the world sends. IDs follow the order of
 * creation from 0, which some tests rely on. Deletion takes two stages, deleteBuffered() and then
 * resolveBuffers(), and links to the unit must be gone by the end of them.
 */
#include "game/World/UnitManager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Unit;
using tarsune::world::UnitManager;

// A computer player and a human player with units on a small map.
class UnitManagerTest : public tarsune::testing::MapTest {
protected:
    // The type file has to exist before loadWorlds(), and the tiles before makeUnit() places a
    // unit. The log is attached last, so it hears nothing of this setup.
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Units/Colonist.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                        "sight=\"1\" upkeep=\"1\"><attributes><attribute name=\"Civilian\"/>"
                                        "</attributes></unit>");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        computer = new Player(*world, "", "");
        computer->setAIControlled(true);
        world->getPlayerManager().add(computer);
        human = new Player(*world, "Ada", "");
        world->getPlayerManager().add(human);
        world->addReceiver(&log);
    }

    // Units share one tile and differ in owner and efficiency alone. The manager takes over the
    // pointer, so the reference lasts until the unit is deleted through the manager.
    Unit& makeUnit(Player* owner, double efficiency = 0.0) {
        auto* unit = new Unit(*world);
        unit->setPlayer(owner);
        unit->setTerritory(&tile(*world, 2, 2));
        unit->setMoveEfficiency(efficiency);
        world->getUnitManager().add(unit);
        return *unit;
    }

    UnitManager& units() { return world->getUnitManager(); }

    Player* computer = nullptr;
    Player* human = nullptr;
};

TEST_F(UnitManagerTest, ComputerUnitsRunTwiceWhenNoneStillMoves) {
    Unit& late = makeUnit(computer, 5.0);
    Unit& first = makeUnit(human);
    Unit& early = makeUnit(computer, -3.0);
    Unit& second = makeUnit(human);
    std::vector<unsigned int> order;
    units().executeOrders([&order](Unit& unit) { order.push_back(unit.getID()); },
                          [](const Unit&) { return false; });
    // Two calls come from the computer pass and four from the pass over everyone.
    ASSERT_EQ(order.size(), 6u);
    // Computer units by move efficiency first; then everyone, the human units
    // (key minus the jitter, near 0) between the two computer units.
    EXPECT_EQ(order[0], early.getID());
    EXPECT_EQ(order[1], late.getID());
    EXPECT_EQ(order[2], early.getID());
    // The jitter is random, so two human units of equal efficiency may run in either order.
    const std::vector<unsigned int> humans(order.begin() + 3, order.begin() + 5);
    EXPECT_TRUE((humans == std::vector<unsigned int>{first.getID(), second.getID()}) ||
                (humans == std::vector<unsigned int>{second.getID(), first.getID()}));
    EXPECT_EQ(order[5], late.getID());
}

TEST_F(UnitManagerTest, AMovingComputerUnitHoldsBackTheHumanUnits) {
    Unit& walker = makeUnit(computer, 1.0);
    Unit& idle = makeUnit(computer, 2.0);
    makeUnit(human);
    // The walker needs three steps to reach its target.
    std::map<unsigned int, int> steps;
    int remaining = 3;
    const auto step = [&](Unit& unit) {
        ++steps[unit.getID()];
        if (&unit == &walker) {
            --remaining;
        }
    };
    const auto moving = [&](const Unit& unit) { return &unit == &walker && remaining > 0; };
    struct Expected {
        int walker;
        int idle;
        int human;
    };
    // Calls one and two leave the walker 2 and then 1 steps short, so the human unit waits. In
    // call three the computer pass brings remaining to 0 and everyone runs: walker and idle go
    // from 2 to 4, the human unit to 1.
    const Expected expected[] = {{1, 1, 0}, {2, 2, 0}, {4, 4, 1}, {6, 6, 2}};
    for (const Expected& e : expected) {
        units().executeOrders(step, moving);
        EXPECT_EQ(steps[walker.getID()], e.walker);
        EXPECT_EQ(steps[idle.getID()], e.idle);
        // The human unit was made third, so its ID is 2.
        EXPECT_EQ(steps[2], e.human);
    }
}

TEST_F(UnitManagerTest, OnlyHumanUnitsRunOnce) {
    Unit& a = makeUnit(human);
    std::vector<unsigned int> order;
    // The second callback reports every unit as moving, yet the human unit runs: only a moving
    // computer unit holds human units back.
    units().executeOrders([&order](Unit& unit) { order.push_back(unit.getID()); },
                          [](const Unit&) { return true; });
    EXPECT_EQ(order, std::vector<unsigned int>{a.getID()});
}

TEST_F(UnitManagerTest, TurnStepRunsACopyAndAnnouncesEveryUnit) {
    makeUnit(human);
    makeUnit(computer);
    auto* buffered = new Unit(*world);
    units().deleteBuffered(buffered);
    // Buffering the same pointer again must not queue a second delete. This unit was never added
    // to the manager, so it is not among those that run.
    units().deleteBuffered(buffered);
    int ran = 0;
    log.clear();
    units().process([&](Unit& unit) {
        ++ran;
        // A unit added during the step does not run in it.
        if (unit.getID() == 0) {
            makeUnit(human);
        }
    });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(log.count(tarsune::world::WorldMessage::UNIT_CHANGED), 2u);
    // The buffered unit was deleted once (a second delete fails under ASan).
    units().resolveBuffers();
}

// A unit leaving for deletion is let go of by every unit that names it,
// whether or not it names them back.
TEST_F(UnitManagerTest, AUnitLeftForDeletionIsNamedByNoUnit) {
    const std::vector<std::pair<const char*, std::function<void(Unit&, Unit&)>>> cases = {
        {"freight whose transport does not carry it",
         [](Unit& leaving, Unit& staying) { staying.setTransport(&leaving); }},
        {"a transport whose freight it is not", [](Unit& leaving, Unit& staying) {
             // Clearing the transport afterwards leaves a one-sided link: staying names leaving,
             // but not the other way round.
             staying.setFreight(&leaving);
             leaving.setTransport(nullptr);
         }},
        {"a unit fighting it", [](Unit& leaving, Unit& staying) { staying.setOpponent(&leaving); }},
    };
    const unsigned int none = static_cast<unsigned int>(-1);
    for (const auto& [what, link] : cases) {
        SCOPED_TRACE(what);
        Unit& leaving = makeUnit(human);
        Unit& staying = makeUnit(human);
        link(leaving, staying);
        // Passing false takes the unit out of the table but keeps the object alive, as
        // deleteBuffered() still needs it.
        units().remove(leaving.getID(), false);
        log.clear();
        units().deleteBuffered(&leaving);
        // The change is announced by deleteBuffered() itself, before the unit is really deleted.
        EXPECT_EQ(log.count(tarsune::world::WorldMessage::UNIT_CHANGED), 1u);
        units().resolveBuffers();
        EXPECT_EQ(staying.getTransportID(), none);
        EXPECT_EQ(staying.getFreightID(), none);
        EXPECT_EQ(staying.getOpponentID(), none);
        units().remove(staying.getID(), true);
    }
}

TEST_F(UnitManagerTest, Queries) {
    EXPECT_FALSE(units().hasNativeUnits());
    EXPECT_FALSE(units().hasUnitWithStallingState());
    EXPECT_TRUE(units().getMilitaryUnits(*human).empty());
    EXPECT_EQ(units().getMilitaryUnitCount(*human), 0u);
    Unit& colonist = makeUnit(human);
    // The Civilian attribute of this type keeps the colonist out of the military queries; the
    // soldier, given no such type, counts.
    colonist.getSpec().setUnitType(world->getUnitTypeManager().get("Colonist"));
    Unit& soldier = makeUnit(human);
    makeUnit(computer);
    EXPECT_EQ(units().getMilitaryUnits(*human), std::vector<Unit*>{&soldier});
    EXPECT_EQ(units().getMilitaryUnitCount(*computer), 1u);
    EXPECT_FALSE(units().hasNativeUnits());
}

} // namespace
