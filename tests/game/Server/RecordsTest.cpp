/*
 * Checks how world changes are gathered and sent to clients as RECORDS packets. Each test drives a
 * running two-player session by hand: it raises world messages or events, flushes the session's
 * records, and compares what a peer received, mostly byte for byte, with records built by the same
 * world's serializer. Several tests also look into a peer's mirror to see that the client's world
 * followed. Inboxes gather packets across flushes, so a test clears them when it wants only what
 * comes next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Server/SessionTesting.h"

namespace tarsune::testing {
namespace {

using tarsune::world::Serializer;
using tarsune::world::WorldMessage;

// What the broadcaster makes of world messages: which records, in which
// order, with which state, and for whom. Ada (0) and Bob (1) keep mirrors,
// so every packet is also read by a client's world.
class RecordBroadcasterTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        createGame({"Ada", "Bob"}, 0);
        startSession();
        ada = &join("Ada", 0, true, true);
        bob = &join("Bob", 1, false, true);
        settle();
        // Joining and starting may leave records pending. They are flushed and delivered here, and
        // only then are the inboxes cleared; otherwise the first flush of a test would carry them
        // too and the byte comparisons would fail.
        session->getRecords().flush();
        settle();
        ada->inbox.clear();
        bob->inbox.clear();
    }

    // Flushes and returns the RECORDS payloads that reached the peer.
    std::string flushFor(Peer& peer) {
        // One flush serves both peers, and the inbox is read but not emptied. A second call for
        // the other peer therefore still finds what the first call delivered, while a repeated
        // call for the same peer returns the old payloads again unless its inbox is cleared in
        // between.
        session->getRecords().flush();
        settle(20);
        std::string payloads;
        for (const NetworkMessage& message : peer.inbox) {
            if (message.getCommand() == Command::RECORDS) {
                payloads += message.getPayload();
            }
        }
        return payloads;
    }

    // Serializes the unit as it is at the time of the call, so an expected record must be built
    // while the unit has the state the flush should have sent.
    std::string unitRecord(tarsune::world::Unit& unit, unsigned int pass = Serializer::Pass::FULL) {
        orvek::core::Packet packet;
        world->getSerializer().serializeUnit(unit, packet, pass);
        return packet.getData();
    }
    std::string territoryRecord(tarsune::world::Territory& territory) {
        orvek::core::Packet packet;
        world->getSerializer().serializeTerritory(territory, packet, Serializer::Pass::FULL);
        return packet.getData();
    }
    std::string operationRecord(tarsune::world::Operation& operation) {
        orvek::core::Packet packet;
        world->getSerializer().serializeOperation(operation, packet, Serializer::Pass::FULL);
        return packet.getData();
    }

    // The list is indexed by ID, with null in some slots, which is why the search below skips null
    // entries.
    tarsune::world::Unit& firstUnit() { return *world->getUnitManager().getItems().at(firstUnitID()); }
    unsigned int firstUnitID() const {
        for (tarsune::world::Unit* unit : world->getUnitManager().getItems()) {
            if (unit != nullptr) {
                return unit->getID();
            }
        }
        throw std::runtime_error("no unit");
    }

    // A new operation of Ada's, announced as created.
    tarsune::world::Operation& addOperation() {
        const std::size_t before = player(0).getOperations().size();
        EXPECT_TRUE(world->add("Operation", "Drill", player(0)));
        EXPECT_EQ(player(0).getOperations().size(), before + 1);
        // add() reports only success, so the new operation is found as the player's one with the
        // highest ID.
        tarsune::world::Operation* newest = nullptr;
        for (tarsune::world::Operation* operation : player(0).getOperations()) {
            if (newest == nullptr || operation->getID() > newest->getID()) {
                newest = operation;
            }
        }
        return *newest;
    }

    // Takes the operation out of the world as the turn cycle does.
    void removeOperation(tarsune::world::Operation& operation) {
        // The operation leaves the manager first but stays alive, because the message still needs
        // the object. After the delete the caller's reference dangles, so anything wanted from it
        // must be copied beforehand.
        world->getOperationManager().remove(operation.getID(), false);
        world->sendMessage(WorldMessage::OPERATION_REMOVED, &operation);
        delete &operation;
    }

    Peer* ada = nullptr;
    Peer* bob = nullptr;
};

TEST_F(RecordBroadcasterTest, RepeatedChangesGoOutOnceInTheOrderOfTheFirstWithTheLatestState) {
    tarsune::world::Unit& unit = firstUnit();
    tarsune::world::Territory& territory = *world->getTerritoryManager().getItems().at(3);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    unit.setName("Renamed");
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    // Four messages leave two entries, one per entity. The territory was announced first and stays
    // in front, and the unit's record carries the name set between its two messages.
    EXPECT_EQ(session->getRecords().getPendingCount(), 2u);
    EXPECT_EQ(flushFor(*bob), territoryRecord(territory) + unitRecord(unit));
    EXPECT_EQ(bob->count(Command::RECORDS), 1u);
    EXPECT_EQ(bob->mirror->getUnitManager().get(unit.getID()).getName(), "Renamed");
    // Nothing is sent twice.
    bob->inbox.clear();
    EXPECT_EQ(flushFor(*bob), "");
}

TEST_F(RecordBroadcasterTest, ARemovalAfterChangesSendsTheRemovalAlone) {
    tarsune::world::Operation& operation = addOperation();
    // The creation must reach Bob before the removal. Were it still pending, the two would cancel
    // out and no removal would be sent.
    ASSERT_NE(flushFor(*bob), "");
    ASSERT_NE(bob->mirror->getOperationManager().contains(operation.getID()), nullptr);
    bob->inbox.clear();

    const unsigned int id = operation.getID();
    world->sendMessage(WorldMessage::OPERATION_CHANGED, &operation);
    orvek::core::Packet removal;
    // Written now because removeOperation() deletes the operation.
    world->getSerializer().serializeOperation(operation, removal, Serializer::Pass::REMOVE);
    removeOperation(operation);
    EXPECT_EQ(flushFor(*bob), removal.getData());
    EXPECT_EQ(bob->mirror->getOperationManager().contains(id), nullptr);
}

TEST_F(RecordBroadcasterTest, AnEntityCreatedAndRemovedBetweenTwoFlushesIsNotSent) {
    tarsune::world::Operation& operation = addOperation();
    world->sendMessage(WorldMessage::OPERATION_CHANGED, &operation);
    removeOperation(operation);
    // Creation, change and removal leave nothing pending, not even a removal record, since no
    // client ever heard of this ID.
    EXPECT_EQ(session->getRecords().getPendingCount(), 0u);
    EXPECT_EQ(flushFor(*bob), "");
}

// A record written at the flush may name an entity created after the
// entity's first change: it then goes behind the creation.
TEST_F(RecordBroadcasterTest, AChangeAfterACreationGoesBehindTheCreation) {
    tarsune::world::Unit& unit = firstUnit();
    tarsune::world::Territory& territory = *world->getTerritoryManager().getItems().at(5);
    world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    tarsune::world::Operation& operation = addOperation();
    // The unit was first in line, but this change comes after a creation, so it moves to the end:
    // unit, territory, operation becomes territory, operation, unit. The territory did not change
    // again and keeps its place.
    world->sendMessage(WorldMessage::UNIT_CHANGED, &unit);
    EXPECT_EQ(flushFor(*ada), territoryRecord(territory) + operationRecord(operation) + unitRecord(unit));
}

TEST_F(RecordBroadcasterTest, PartialRecordsAreWrittenWhileThePassHoldsAndKeptApartFromFullOnes) {
    tarsune::world::Territory& territory = *world->getTerritoryManager().getItems().at(7);
    Serializer& serializer = world->getSerializer();
    serializer.setPass(Serializer::Pass::PARTIAL);
    orvek::core::Packet partial;
    // FULL is asked for, yet the pass set on the serializer prevails, as the check of the record's
    // second byte shows.
    serializer.serializeTerritory(territory, partial, Serializer::Pass::FULL);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    // Restored before the flush, so the partial record can only come out if it was written when
    // its message arrived. The two partial messages yield one record, and the full one adds a
    // second behind it.
    serializer.setPass(Serializer::Pass::FULL);
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &territory);
    ASSERT_GT(partial.getData().size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(partial.getData()[1]), Serializer::Pass::PARTIAL);
    EXPECT_EQ(flushFor(*bob), partial.getData() + territoryRecord(territory));
}

TEST_F(RecordBroadcasterTest, EventsReachOnlyTheirReceiver) {
    const std::string technology = world->getTechnologyManager().getAll().front()->getName();
    tarsune::world::Event* forBob =
        world->getEventManager().raise(tarsune::world::Event::ResearchComplete, 1, {technology});
    // Receiver -1 addresses every player, while 1 above is Bob alone.
    tarsune::world::Event* forAll =
        world->getEventManager().raise(tarsune::world::Event::ResearchComplete, -1, {technology});
    ASSERT_NE(forBob, nullptr);
    ASSERT_NE(forAll, nullptr);
    const std::string adas = flushFor(*ada);
    const std::string bobs = flushFor(*bob);
    EXPECT_EQ(bob->mirror->getEventManager().contains(forBob->getID()) != nullptr, true);
    EXPECT_EQ(bob->mirror->getEventManager().contains(forAll->getID()) != nullptr, true);
    EXPECT_EQ(ada->mirror->getEventManager().contains(forBob->getID()), nullptr);
    EXPECT_NE(ada->mirror->getEventManager().contains(forAll->getID()), nullptr);
    // Bob received both events and Ada only the common one, so her payload must be shorter.
    EXPECT_LT(adas.size(), bobs.size());
}

} // namespace
} // namespace tarsune::testing
