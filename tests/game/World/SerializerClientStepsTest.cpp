/*
 * Checks what a client world does with event and unit records that a server world writes. Each
 * test changes the server's objects, lets its serializer write them into a Packet, and has the
 * client's serializer read that packet. The expectations then look at the client's player, its
 * units and the messages in the log. The fixture's SetUp must have sent the whole world first,
 * because the later records name players, tiles and types the client already holds. Server and
 * client objects are different instances, so they are matched by name, ID or tile and not by
 * pointer.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/Core/Data.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// A server world with a human player and a client mirror that controls it;
// a discoverable geyser and beast.
class SerializerClientSteps : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Features/Geyser.xml", "<feature type=\"Effect\" discoverable=\"true\"/>");
        writeGame("Units/Beast.xml", unitText("Creature", "discoverable=\"true\""));
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        ada = new Player(*world, "Ada", "Pilgrims");
        ada->setHumanControlled(true);
        world->getPlayerManager().add(ada);
        // The ID is set before the world record is read. The assertion at the end of SetUp then
        // checks that it resolves to a player, on which every call of mirrored() depends.
        mirror->setControllerID(0);
        Packet stream;
        world->getSerializer().serializeWorld(stream);
        mirror->getSerializer().deserialize(stream);
        ASSERT_TRUE(mirror->hasController());
    }

    // A discovery event for Ada at tile 17 in the server's table.
    Event& discovery(unsigned int type, const std::string& name) {
        // The event manager takes the raw pointer, and the reference returned is used only while
        // the event is in it. The name goes into the data before the tile number, so a reader has
        // to take them in that order.
        auto* event = new Event(type, 3, 0);
        event->addString(name);
        event->getData().encode(17u, 4);
        world->getEventManager().add(event);
        return *event;
    }

    // Asks the mirror anew at each call instead of keeping a reference. It needs a controller, so
    // it is not to be called once the mirror has been destroyed.
    Player& mirrored() { return mirror->getController(); }

    Player* ada = nullptr;
};

TEST_F(SerializerClientSteps, DiscoveryEventsTeachTheControlledPlayer) {
    // The discovery sets hold pointers, so the feature and the type must be looked up in the
    // mirror. The server's objects of the same names would never be found in them.
    tarsune::world::Feature& geyser = mirror->getFeatureManager().get("Geyser");
    tarsune::world::UnitType& beast = mirror->getUnitTypeManager().get("Beast");
    Packet live;
    // All three events go into one packet, and a single deserialize call below reads them in the
    // order written.
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Geyser"), live, Serializer::Pass::FULL);
    world->getSerializer().serializeEvent(discovery(Event::LifeformDiscovered, "Beast"), live, Serializer::Pass::FULL);
    // A name the client does not know is skipped with a warning.
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Nothing"), live, Serializer::Pass::FULL);
    // Writing the records has not touched the mirror, so whatever is found after the read came
    // from the packet.
    EXPECT_TRUE(mirrored().getDiscoveredFeatures().empty());
    // Drops the messages of the setup and of the server's own events, so that the count of three
    // below covers the read alone.
    log.clear();
    mirror->getSerializer().deserialize(live);
    EXPECT_EQ(mirrored().getDiscoveredFeatures().count(&geyser), 1u);
    EXPECT_EQ(mirrored().getDiscoveredUnitTypes().count(&beast), 1u);
    // One feature but three events: the record with the unknown name is kept as an event and only
    // its lesson is left out.
    EXPECT_EQ(mirrored().getDiscoveredFeatures().size(), 1u);
    EXPECT_EQ(mirror->getEventManager().getItems().size(), 3u);
    // The client raises no events of its own for what it learnt.
    EXPECT_EQ(log.count(WorldMessage::EVENT_CREATED), 3u);
    // The server's own reading of such a record teaches nobody.
    EXPECT_TRUE(ada->getDiscoveredFeatures().empty());
}

TEST_F(SerializerClientSteps, AWholeWorldTeachesInItsLinksPass) {
    // Both events are added before the world is written, so they travel inside the world record
    // and not as records of their own.
    discovery(Event::FeatureDiscovered, "Geyser");
    discovery(Event::LifeformDiscovered, "Beast");
    // A values record alone carries the event but is no discovery yet.
    auto fresh = std::make_unique<tarsune::world::World>(*language, false);
    // The fixture's mirror was filled before these events existed, so a second client world is
    // used. It has to load the same content files, or the names in the record would have no
    // feature or unit type to match.
    tarsune::testing::WorldLoader loader(*fresh);
    loader.load(tarsune::core::Data::DIRECTORY);
    // As in SetUp, the controller is chosen before the read, since the events are to teach that
    // player during it.
    fresh->setControllerID(0);
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    fresh->getSerializer().deserialize(stream);
    const Player& controller = fresh->getController();
    // Looked up in the fresh world, whose features are neither the server's nor the mirror's.
    EXPECT_EQ(controller.getDiscoveredFeatures().count(&fresh->getFeatureManager().get("Geyser")), 1u);
    EXPECT_EQ(controller.getDiscoveredUnitTypes().count(&fresh->getUnitTypeManager().get("Beast")), 1u);
    // Values records alone do not teach.
    Packet values;
    // This record goes to the fixture's mirror, which has received none of the events so far. Its
    // empty set therefore shows that the VALUES pass taught nothing.
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Geyser"), values,
                                          Serializer::Pass::VALUES);
    mirror->getSerializer().deserialize(values);
    EXPECT_TRUE(mirrored().getDiscoveredFeatures().empty());
}

TEST_F(SerializerClientSteps, RemovingAControlledUnitTakesItsSightAway) {
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    // The scout belongs to Ada, whose counterpart is the mirror's controlled player, so its loss
    // on the client must change that player's sight.
    auto* scout = new Unit(*world, spec, tile(*world, 4, 3), *ada);
    world->getUnitManager().add(scout);
    Packet created;
    // The FULL record makes the unit in the mirror, which has not seen its ID before.
    world->getSerializer().serializeUnit(*scout, created, Serializer::Pass::FULL);
    mirror->getSerializer().deserialize(created);
    // Works out the sight with the new unit in place. Without the assertion that follows, the
    // check after the removal would also pass for a tile that had never been in sight.
    mirrored().setSightedTerritories();
    ASSERT_TRUE(mirrored().hasSightedTerritory(tile(*mirror, 4, 3)));

    Packet removed;
    // The record is written from the unit itself, so the server's unit has to live until then. It
    // is removed only at the end of the test.
    world->getSerializer().serializeUnit(*scout, removed, Serializer::Pass::REMOVE);
    log.clear();
    mirror->getSerializer().deserialize(removed);
    EXPECT_EQ(log.count(WorldMessage::UNIT_REMOVED), 1u);
    EXPECT_FALSE(mirrored().hasSightedTerritory(tile(*mirror, 4, 3)));
    // What was seen stays explored.
    EXPECT_TRUE(mirrored().hasExploredTerritory(tile(*mirror, 4, 3)));
    world->getUnitManager().remove(scout->getID(), true);
}

// The records may link units that do not name each other back; the removal
// record of one of them leaves no unit of the client pointing at it, which
// the survivor's next record, its own removal and the world's end would
// otherwise reach.
TEST_F(SerializerClientSteps, ARemovedUnitLeavesNoUnitNamingIt) {
    // One way for the staying unit to name the leaving one. The link function runs on the server's
    // units, while named reads the same link from the client's staying unit.
    struct Case {
        const char* what;
        // Links the two units on the server; the first is then removed.
        std::function<void(Unit& leaving, Unit& staying)> link;
        // The link of the client's staying unit as the records made it.
        std::function<const Unit*(const Unit& staying)> named;
    };
    // The five cases cover transport, freight and opponent, the first two both one-sided and
    // mutual.
    const std::vector<Case> cases = {
        {"freight whose transport does not carry it",
         [](Unit& leaving, Unit& staying) { staying.setTransport(&leaving); },
         [](const Unit& staying) { return staying.getTransport(); }},
        {"a transport whose freight it is not", [](Unit& leaving, Unit& staying) {
             // setFreight also makes the carrier the freight's transport, which the third case
             // relies on. Clearing that transport afterwards leaves a link in one direction only;
             // in the other order the link would be mutual again.
             staying.setFreight(&leaving);
             leaving.setTransport(nullptr);
         },
         [](const Unit& staying) { return staying.getFreight(); }},
        {"freight of a transport that carries it", [](Unit& leaving, Unit& staying) { leaving.setFreight(&staying); },
         [](const Unit& staying) { return staying.getTransport(); }},
        {"a transport carrying the unit", [](Unit& leaving, Unit& staying) { staying.setFreight(&leaving); },
         [](const Unit& staying) { return staying.getFreight(); }},
        {"a unit fighting it", [](Unit& leaving, Unit& staying) { staying.setOpponent(&leaving); },
         [](const Unit& staying) { return staying.getOpponent(); }},
    };
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    // The server's units stay alive through all cases and are cleaned up at the end. The survivors
    // are kept as IDs, because the client's unit pointers do not outlive its destruction.
    std::vector<Unit*> made;
    std::vector<unsigned int> kept;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto* leaving = new Unit(*world, spec, tile(*world, 4, 3), *ada);
        world->getUnitManager().add(leaving);
        auto* staying = new Unit(*world, spec, tile(*world, 4, 3), *ada);
        world->getUnitManager().add(staying);
        made.push_back(leaving);
        made.push_back(staying);
        test.link(*leaving, *staying);
        Packet records;
        // In the first round the leaving unit's record is read while the client has no staying
        // unit yet. In the third case that record names the staying unit as freight, so it is sent
        // again once both exist.
        for (int round = 0; round < 2; ++round) {
            world->getSerializer().serializeUnit(*leaving, records, Serializer::Pass::FULL);
            world->getSerializer().serializeUnit(*staying, records, Serializer::Pass::FULL);
        }
        mirror->getSerializer().deserialize(records);
        Unit* mirroredLeaving = mirror->getUnitManager().contains(leaving->getID());
        Unit* mirroredStaying = mirror->getUnitManager().contains(staying->getID());
        // These stop the test on null, since both pointers are used from here on.
        ASSERT_NE(mirroredLeaving, nullptr);
        ASSERT_NE(mirroredStaying, nullptr);
        // The link must really exist on the client, or the null checks after the removal would
        // prove nothing.
        ASSERT_EQ(test.named(*mirroredStaying), mirroredLeaving);

        Packet removed;
        world->getSerializer().serializeUnit(*leaving, removed, Serializer::Pass::REMOVE);
        log.clear();
        mirror->getSerializer().deserialize(removed);
        // From here the leaving unit is looked up by ID only, because its client pointer may no
        // longer be used.
        ASSERT_EQ(mirror->getUnitManager().contains(leaving->getID()), nullptr);
        EXPECT_EQ(log.count(WorldMessage::UNIT_REMOVED), 1u);
        // All three links and the opponent's territory are checked in every case, whichever of
        // them the case has set.
        EXPECT_EQ(mirroredStaying->getTransport(), nullptr);
        EXPECT_EQ(mirroredStaying->getFreight(), nullptr);
        EXPECT_EQ(mirroredStaying->getOpponent(), nullptr);
        EXPECT_EQ(mirroredStaying->getOpponentTerritory(), nullptr);
        // The survivor's next record still names the unit that has left.
        Packet again;
        world->getSerializer().serializeUnit(*staying, again, Serializer::Pass::FULL);
        mirror->getSerializer().deserialize(again);
        // The same object is expected: the record updates the survivor and does not make a second
        // unit with its ID.
        EXPECT_EQ(mirror->getUnitManager().contains(staying->getID()), mirroredStaying);
        EXPECT_EQ(mirroredStaying->getTransport(), nullptr);
        EXPECT_EQ(mirroredStaying->getFreight(), nullptr);
        EXPECT_EQ(mirroredStaying->getOpponent(), nullptr);
        kept.push_back(staying->getID());
    }
    // One survivor leaves by its own record, the others with the world.
    Packet removed;
    // On the server this survivor still names its departed partner, as the links are only cleared
    // at the end. Its removal is thus written and read with such a link in place.
    world->getSerializer().serializeUnit(world->getUnitManager().get(kept.front()), removed, Serializer::Pass::REMOVE);
    mirror->getSerializer().deserialize(removed);
    EXPECT_EQ(mirror->getUnitManager().contains(kept.front()), nullptr);
    // Has to come before the destruction below, which takes the units away.
    EXPECT_EQ(mirror->getUnitManager().contains(kept.back())->getPlayer(), &mirrored());
    mirror->destroy(true);
    for (unsigned int id : kept) {
        EXPECT_EQ(mirror->getUnitManager().contains(id), nullptr);
    }
    // Every link is cleared before the first unit is removed. With a single loop, a unit removed
    // early could still be named by one that is handled later.
    for (Unit* unit : made) {
        unit->setFreight(nullptr);
        unit->setTransport(nullptr);
        unit->setOpponent(nullptr);
    }
    for (Unit* unit : made) {
        world->getUnitManager().remove(unit->getID(), true);
    }
}

} // namespace
