/*
 * Drives units through their states by feeding them time, and checks what happens when they die,
 * how their records travel between worlds and when they count as destroyed. One group of tests
 * uses a server world and a mirror with equal maps: units are made on the server, serialized, and
 * read into the mirror, where references have to lead to the mirror's own objects. A message log
 * shows which changes were announced and is cleared before a step whose messages are counted.
 * State changes depend on update() calls, so time passes only as far as a test says.
 */
#include "game/World/Unit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/UnitManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// Units on a generated 8 x 6 map of the server world, with one player.
class UnitTest : public tarsune::testing::MapTest {
protected:
    // Both worlds get a map and a player under the same ID. Unit records refer to their owner and
    // places, and the mirror can resolve these only if it has them too.
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        mirror->getGenerator().generateTerritories();
        owner = new Player(*world, "Ada", "");
        world->getPlayerManager().add(owner);
        mirror->getPlayerManager().add(new Player(*mirror, "", ""));
        world->addReceiver(&log);
    }

    // The owner and the territory are set before the unit joins the manager. Setting the territory
    // also enters the unit in that territory's list. The fixture never deletes the unit and hands
    // out a plain reference.
    Unit& makeUnit(int x, int y) {
        auto* unit = new Unit(*world);
        unit->setPlayer(owner);
        unit->setTerritory(&tile(*world, x, y));
        world->getUnitManager().add(unit);
        return *unit;
    }

    // Passes the same three flags each time, so the tests differ only in the state they ask for.
    static void enter(Unit& unit, unsigned int state) { unit.setState(state, true, false, false); }

    Player* owner = nullptr;
};

TEST_F(UnitTest, TimedStatesHoldTheTurnAndMoveOn) {
    // A duration of 0 marks a state that time does not end; its next state is itself. The others
    // are read like Move: after 1249 it still runs, and one more unit of time makes it Idle.
    const struct {
        unsigned int state;
        unsigned int duration;
        bool stalling;
        bool overlay;
        unsigned int next;
    } cases[] = {
        {Unit::IDLE, 0, false, true, Unit::IDLE},
        {Unit::WORK, 0, false, true, Unit::WORK},
        {Unit::APPEAR, 500, true, true, Unit::IDLE},
        {Unit::SUFFER, 2000, true, true, Unit::IDLE},
        {Unit::DISPLACE, 250, true, false, Unit::IDLE},
        {Unit::DROP, 2000, true, false, Unit::IDLE},
        {Unit::MOVE, 1250, true, true, Unit::IDLE},
        {Unit::DIE, 2000, true, true, Unit::DISAPPEAR},
        {Unit::DISAPPEAR, 1000, true, false, Unit::REMOVE},
        {Unit::REMOVE, 0, false, true, Unit::REMOVE},
    };
    for (const auto& c : cases) {
        Unit& unit = makeUnit(1, 1);
        // Every state starts from Idle, and Idle itself is entered afresh.
        if (c.state == Unit::IDLE) {
            // Asking for a state that already runs keeps it running, so Idle has to be left first
            // to be entered at all.
            enter(unit, Unit::WORK);
        }
        enter(unit, c.state);
        EXPECT_EQ(unit.getStateDuration(), c.duration) << "state " << c.state;
        EXPECT_EQ(unit.hasStallingState(), c.stalling) << "state " << c.state;
        EXPECT_EQ(unit.hasOverlayState(), c.overlay) << "state " << c.state;
        EXPECT_EQ(unit.hasPersistentState(), c.state == Unit::IDLE || c.state == Unit::WORK) << "state " << c.state;
        // Clears the messages caused by entering the state, so only those sent by update() are
        // counted.
        log.clear();
        // Stops one short of the end, and the update by 1 below crosses it. For untimed states a
        // long span is used instead; there the duration less 1 would wrap around, as it is
        // unsigned.
        unit.update(c.duration == 0 ? 100000 : c.duration - 1);
        EXPECT_EQ(unit.getState(), c.state) << "state " << c.state;
        unit.update(1);
        EXPECT_EQ(unit.getState(), c.next) << "state " << c.state;
        // A timed state's end is announced once, after the next state began.
        EXPECT_EQ(log.count(WorldMessage::UNIT_CHANGED), c.duration == 0 ? 0u : 1u) << "state " << c.state;
    }
}

// A quarter of 1250 is 312.5, so at 312 the unit still holds the turn and at 313 it no longer
// does.
TEST_F(UnitTest, AMoveHoldsTheTurnForItsFirstQuarterOnly) {
    Unit& unit = makeUnit(2, 2);
    enter(unit, Unit::MOVE);
    unit.update(312);
    EXPECT_TRUE(unit.hasStallingState());
    unit.update(1);
    EXPECT_FALSE(unit.hasStallingState());
    // Asking for Move again keeps the running step.
    enter(unit, Unit::MOVE);
    // Progress stays at 313 instead of going back to 0. The 937 below then complete 313 + 937 =
    // 1250 exactly; a restarted step would still be running.
    EXPECT_EQ(unit.getStateProgress(), 313u);
    unit.update(937);
    EXPECT_EQ(unit.getState(), static_cast<unsigned int>(Unit::IDLE));
}

// Dying takes 2000 and disappearing another 1000. Through both the unit stays in the list of its
// territory, and only entering Remove takes it out and clears its own territory. The unit can
// still be read after that.
TEST_F(UnitTest, DeathPlaysOutAndLeavesTheMap) {
    Unit& unit = makeUnit(3, 3);
    Territory& where = tile(*world, 3, 3);
    ASSERT_EQ(where.getUnits(), (std::vector<Unit*>{&unit}));
    enter(unit, Unit::DIE);
    unit.update(2000);
    EXPECT_EQ(unit.getState(), static_cast<unsigned int>(Unit::DISAPPEAR));
    EXPECT_EQ(where.getUnits().size(), 1u);
    unit.update(1000);
    EXPECT_EQ(unit.getState(), static_cast<unsigned int>(Unit::REMOVE));
    EXPECT_TRUE(where.getUnits().empty());
    EXPECT_EQ(unit.getTerritory(), nullptr);
}

TEST_F(UnitTest, ADyingTransportTakesItsFreightOffAtOnce) {
    Unit& transport = makeUnit(4, 1);
    Unit& freight = makeUnit(4, 1);
    // One call sets the link on both sides, as the freight then knows its transport.
    transport.setFreight(&freight);
    ASSERT_EQ(freight.getTransport(), &transport);
    // Set on the transport alone, so finding 0.4 and 6 on the freight shows that they were handed
    // over when the transport began to die.
    transport.setHealth(0.4);
    transport.setExperience(6.0);
    enter(transport, Unit::DIE);
    // The freight goes straight to Remove without a death of its own and leaves the territory,
    // while the transport stays there to play out its death.
    EXPECT_EQ(freight.getState(), static_cast<unsigned int>(Unit::REMOVE));
    EXPECT_DOUBLE_EQ(freight.getHealth(), 0.4);
    EXPECT_DOUBLE_EQ(freight.getExperience(), 6.0);
    EXPECT_EQ(freight.getTransport(), nullptr);
    EXPECT_EQ(transport.getFreight(), nullptr);
    EXPECT_EQ(tile(*world, 4, 1).getUnits(), (std::vector<Unit*>{&transport}));
}

// The rank is half the experience, rounded down and held at 9: 1.99 gives 0, 17.9 gives 8.95 and
// thus 8, and 30 would give 15 but stays at 9.
TEST_F(UnitTest, RanksAndStateNames) {
    const struct {
        double experience;
        unsigned int rank;
    } ranks[] = {{0.0, 0}, {1.99, 0}, {2.0, 1}, {17.9, 8}, {18.0, 9}, {30.0, 9}};
    Unit& unit = makeUnit(0, 0);
    for (const auto& c : ranks) {
        unit.setExperience(c.experience);
        EXPECT_EQ(unit.getRank(), c.rank) << c.experience;
    }
    EXPECT_EQ(Unit::getStateIDFromName("Move"), 8u);
    EXPECT_EQ(Unit::getStateNameFromID(10), "Fight");
    // Not every number has a state name, and an unnamed one throws rather than giving an empty
    // text. The lookup by name is just as strict: Displace is a state but has no name to be found
    // by.
    for (unsigned int unnamed : {7u, 11u, 12u, 0u}) {
        EXPECT_THROW(Unit::getStateNameFromID(unnamed), orvek::core::Exception) << unnamed;
    }
    EXPECT_THROW(Unit::getStateIDFromName("Displace"), orvek::core::Exception);
    // A unit without freight reports this number, so it cannot serve as a real unit ID.
    EXPECT_EQ(unit.getFreightID(), 0xFFFFFFFFu);
}

TEST_F(UnitTest, RecordsRoundTripIntoTheMirror) {
    Unit& unit = makeUnit(5, 2);
    unit.setName("Scout");
    unit.setHealth(0.75);
    unit.setExperience(4.5);
    unit.setMovement(2);
    unit.setAutomatized(true);
    unit.setCanHeal(false);
    unit.setHome(&tile(*world, 5, 3));
    enter(unit, Unit::WORK);

    Packet stream;
    world->getSerializer().serializeWorld(stream);
    mirror->getSerializer().deserialize(stream);
    // A reference into the mirror, so the checks after the live update below see the changes in
    // the same object.
    const Unit& copy = mirror->getUnitManager().get(0);
    EXPECT_EQ(copy.getOwnName(), "Scout");
    EXPECT_DOUBLE_EQ(copy.getHealth(), 0.75);
    EXPECT_DOUBLE_EQ(copy.getExperience(), 4.5);
    EXPECT_DOUBLE_EQ(copy.getMovement(), 2.0);
    EXPECT_TRUE(copy.isAutomatized());
    EXPECT_FALSE(copy.canHeal());
    // Compares addresses with the mirror's own player and territories. The record has to be
    // resolved in the receiving world, because a pointer to an object of the server world would
    // fail here.
    EXPECT_EQ(copy.getPlayer(), &mirror->getPlayerManager().get(0));
    EXPECT_EQ(copy.getTerritory(), &tile(*mirror, 5, 2));
    EXPECT_EQ(tile(*mirror, 5, 2).getUnits().size(), 1u);
    EXPECT_EQ(copy.getHome(), &tile(*mirror, 5, 3));
    EXPECT_EQ(copy.getState(), static_cast<unsigned int>(Unit::WORK));

    // A live update carries everything but the heal flag.
    unit.setCanHeal(true);
    unit.setName("Rover");
    Packet update;
    world->getSerializer().serializeUnit(unit, update, Serializer::Pass::FULL);
    log.clear();
    mirror->getSerializer().deserialize(update);
    EXPECT_EQ(copy.getOwnName(), "Rover");
    EXPECT_FALSE(copy.canHeal());
    // The update changes a unit the mirror already has, so it announces exactly one change and no
    // new unit.
    EXPECT_EQ(log.types, (std::vector<unsigned int>{WorldMessage::UNIT_CHANGED}));
    // Writes the mirror's unit out again and expects the same bytes. The heal flag now differs
    // between the two worlds, so equal bytes also show that this record does not hold it.
    Packet again;
    mirror->getSerializer().serializeUnit(mirror->getUnitManager().get(0), again, Serializer::Pass::FULL);
    EXPECT_EQ(again.getData(), update.getData());
}

TEST_F(UnitTest, BadRecordsAreRefused) {
    Unit& unit = makeUnit(1, 2);
    Packet good;
    world->getSerializer().serializeUnit(unit, good, Serializer::Pass::FULL);
    const std::string bytes = good.getData();
    // Header 4 bytes, then the empty name and the four part names.
    const std::size_t health = 4 + 1 + std::string("Trooper0").size() + 1 + 5 + 5 + 5 + 1 + 4;
    // Each case spoils one field of the same good record, so the error can only come from that
    // field. The health offset is 4 + 1 + 9 + 15 + 5 = 34, as each part name takes one byte more
    // than its letters; a change of the record layout before the health has to be followed here.
    std::string badHealth = bytes;
    // The length is given because the text starts with zero bytes; without it the string would end
    // before the first one and be empty.
    const std::string two("\0\0\0\0\0\0\0\x40", 8);
    badHealth.replace(health, 8, two);
    std::string badWeapon = bytes;
    // The first None in the record is the weapon, since the weapon comes right after the chassis.
    // Nope has the same length, so later fields keep their places.
    badWeapon.replace(badWeapon.find("None"), 4, "Nope");
    std::string badState = bytes;
    badState.back() = 13;
    std::string badOwner = bytes;
    // Counted back from the end of the record, where the last byte is the state. Fields added
    // behind the owner shift this offset.
    const std::size_t owner = bytes.size() - 1 - 2 - 16 - 1;
    badOwner[owner] = 5;
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"health above 1", badHealth, "health 2"},
        {"unknown weapon", badWeapon, "Nope"},
        {"state out of range", badState, "state 13"},
        {"owner without player", badOwner, "owner 5"},
        {"truncated", bytes.substr(0, bytes.size() - 2), "ends early"},
    };
    for (const auto& c : cases) {
        Packet packet(c.bytes);
        std::string error;
        EXPECT_FALSE(mirror->getSerializer().deserialize(packet, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // A refused record must leave nothing behind, not even a unit filled in up to the bad
        // field.
        EXPECT_EQ(mirror->getUnitManager().contains(0), nullptr) << c.what;
    }
}

} // namespace

namespace {

// Units of a weak type and of a transport on a map of the server world.
class UnitDestructionTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // With a power of 0.05 Wisp is below the limit of 0.1 even at full health, while Barge
        // with 0.5 is above it on its own. Both are written before the worlds are loaded.
        writeGame("Units/Wisp.xml", unitText("Trooper", "power=\"0.05\""));
        writeGame("Units/Barge.xml", unitText("Transport", "power=\"0.5\""));
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        owner = new Player(*world, "Ada", "");
        world->getPlayerManager().add(owner);
    }

    // The constructor used here takes the spec, the place and the owner at once, so nothing needs
    // to be set before the unit is added.
    Unit& makeUnit(const std::string& type) {
        const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get(type),
                                            world->getWeaponTypeManager().get("None"),
                                            world->getDeviceTypeManager().get("None"),
                                            world->getArmorTypeManager().get("None"));
        auto* unit = new Unit(*world, spec, tile(*world, 1, 1), *owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    Player* owner = nullptr;
};

TEST_F(UnitDestructionTest, PowerBelowATenthDestroys) {
    // The limit itself survives: 0.0999 is destroyed and 0.1 is not.
    for (const auto& [power, destroyed] : {std::pair{0.0, true}, {0.0999, true}, {0.1, false}, {2.0, false}}) {
        EXPECT_EQ(Unit::isDestroyed(power), destroyed) << power;
    }
    EXPECT_TRUE(makeUnit("Wisp").isDestroyed());
    EXPECT_FALSE(makeUnit("Trooper0").isDestroyed());

    // A transport counts by its freight's full power times its own health.
    const struct {
        const char* freight;
        double transportHealth;
        double freightHealth;
        bool destroyed;
    } cases[] = {
        {"Trooper0", 1.0, 1.0, false}, {"Trooper0", 0.2, 0.5, false}, {"Trooper0", 0.05, 1.0, true},
        {"Trooper0", 1.0, 0.0, false}, {"Wisp", 1.0, 1.0, true},
    };
    // A full-health Barge carrying Wisp counts 1 x 0.05 and is destroyed, although its own power
    // is 0.5. Carrying Trooper0 whose health is 0 it survives, as the freight's health is left
    // out.
    for (const auto& c : cases) {
        Unit& barge = makeUnit("Barge");
        Unit& freight = makeUnit(c.freight);
        barge.setFreight(&freight);
        barge.setHealth(c.transportHealth);
        freight.setHealth(c.freightHealth);
        EXPECT_EQ(barge.isDestroyed(), c.destroyed) << c.freight << " " << c.transportHealth << " " << c.freightHealth;
        // Unlinks the pair before the next round makes new units.
        barge.setFreight(nullptr);
    }
}

} // namespace
