/*
 * Checks a single operation from creation to its end, and its journey through the serializer into
 * a client mirror. An operation with an order and a target goes from IDLE to DEPLOY by
 * executeOrder(), and update() then takes it through DISAPPEAR to FINISHED. The record tests
 * compare exact bytes per pass, then feed whole worlds, removals and malformed records to the
 * mirror. Two logs are in use: `messages` listens to the server world, while `log` shows what the
 * mirror sends. Both are cleared just before the step whose messages are counted.
 */
#include "game/World/Operation.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/OperationTesting.h"

namespace {

using ::testing::HasSubstr;
using orvek::core::Packet;
using tarsune::testing::operationStates;
using tarsune::testing::operationText;
using tarsune::world::Operation;
using tarsune::world::OperationType;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::WorldMessage;
using tarsune::testing::Bytes;
using tarsune::testing::bytesOf;

// Takes the left side by value, so the operands stay as they are and a chain such as header +
// terminated("Nuke") + references lists the bytes in record order.
Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Names are written as their characters and a closing zero: "Nuke" gives 5 bytes, and an empty
// name gives the single 0 that stands for no building type.
Bytes terminated(const std::string& value) {
    Bytes bytes(value.begin(), value.end());
    bytes.push_back(0);
    return bytes;
}

// A server world with an 8 x 6 map, a human and a computer player and a
// missile type ("Nuke": Deploy 1500.9 ms, Disappear 300 ms) and a pod type
// that disappears at once; the client mirror loads the same data.
class OperationTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The fraction in 1500.9 is there to show that durations are cut to whole milliseconds,
        // and the second order, "Recall", lets a test tell a kept order from a replaced one.
        writeGame("Operations/Nuke.xml",
                  operationText("Missile", "power=\"10\"",
                                "<orders><order name=\"Deploy\"/><order name=\"Recall\"/></orders>",
                                operationStates("1500.9", "300")));
        writeGame("Operations/Pod.xml",
                  operationText("DropPod", "deployable=\"false\"", "<orders><order name=\"Deploy\"/></orders>",
                                operationStates("20", "0")));
        writeGame("Buildings/Silo.xml", "<building upkeep=\"1\"/>");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        ada = new Player(*world, "Ada", "");
        ada->setHumanControlled(true);
        // The order of adding fixes the IDs the records use: Ada becomes player 0 and Bot player
        // 1.
        world->getPlayerManager().add(ada);
        bot = new Player(*world, "Bot", "");
        bot->setAIControlled(true);
        world->getPlayerManager().add(bot);
        nuke = &world->getOperationTypeManager().get("Nuke");
        // Registered last, so messages from setting up the world and the players stay out of the
        // log.
        world->addReceiver(&messages);
    }

    void TearDown() override {
        // Unregistering goes through `world`, so it comes before the base fixture's teardown.
        world->removeReceiver(&messages);
        MapTest::TearDown();
    }

    // The operation is idle and has neither order nor target. The first one added to an empty
    // table gets ID 0, which the byte records below rely on.
    Operation& add(const OperationType& type, Player& owner) {
        auto* operation = new Operation(*world, type, owner);
        world->getOperationManager().add(operation);
        return *operation;
    }

    // An idle operation of Ada's with the order "Deploy" at a target.
    Operation& ready() {
        Operation& operation = add(*nuke, *ada);
        operation.setOrderByName("Deploy");
        operation.setTerritory(&tile(*world, 2, 1));
        return operation;
    }

    // Each call fills a new packet, so two worlds can be compared byte by byte, or the result
    // handed to the mirror to be read from its start.
    Packet wholeWorld(tarsune::world::World& from) {
        Packet packet;
        from.getSerializer().serializeWorld(packet);
        return packet;
    }

    Player* ada = nullptr;
    Player* bot = nullptr;
    const OperationType* nuke = nullptr;
    tarsune::testing::MessageLog messages;
};

TEST_F(OperationTest, NewOperationAndItsRecord) {
    Operation& operation = add(*nuke, *ada);
    EXPECT_EQ(operation.getID(), 0u);
    EXPECT_TRUE(operation.hasState(Operation::IDLE));
    EXPECT_EQ(operation.getTerritory(), nullptr);
    EXPECT_EQ(operation.getTerritoryID(), -1);
    EXPECT_EQ(operation.getOrder(), nullptr);
    EXPECT_EQ(operation.getCity(), nullptr);
    EXPECT_EQ(operation.getBuildingType(), nullptr);
    EXPECT_EQ(operation.getPlayer(), ada);
    EXPECT_EQ(&operation.getType(), nuke);
    EXPECT_FALSE(operation.hasStallingState());
    EXPECT_DOUBLE_EQ(operation.getBasePower(), 10.0);
    EXPECT_DOUBLE_EQ(operation.getPower(&tile(*world, 2, 1)), 10.0);
    EXPECT_EQ(operation.getProperties(tile(*world, 2, 1)), "");
    EXPECT_TRUE(messages.types.empty());

    // The record header: 3 marks an operation, 1 is the FULL pass and the last two bytes are the
    // operation's ID, here 0.
    const Bytes header{3, 1, 0, 0};
    struct Case {
        unsigned int pass;
        Bytes body;
    };
    // Owner 0, then territory and city in two bytes each, where 0xFFFF is the -1 for none, and
    // last an empty building type name.
    const Bytes references{0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    const Case cases[] = {
        {Serializer::Pass::FULL, terminated("Nuke") + references + Bytes{0}},
        {Serializer::Pass::VALUES, terminated("Nuke")},
        {Serializer::Pass::REFERENCES, references},
        {Serializer::Pass::LINKS, Bytes{0}},
        {Serializer::Pass::PARTIAL, Bytes{}},
    };
    // FULL is the other passes joined in order: 5 bytes of type name, 6 of references and 1 of
    // state make 12. PARTIAL writes nothing for an operation.
    for (const Case& c : cases) {
        Packet body;
        operation.serialize(body, c.pass);
        EXPECT_EQ(bytesOf(body), c.body) << c.pass;
    }
    Packet record;
    world->getSerializer().serializeOperation(operation, record, Serializer::Pass::FULL);
    EXPECT_EQ(bytesOf(record), header + terminated("Nuke") + references + Bytes{0});
    Packet removal;
    world->getSerializer().serializeOperation(operation, removal, Serializer::Pass::REMOVE);
    // A removal is the header alone, with 0 as its pass; the reader needs no more than the ID.
    EXPECT_EQ(bytesOf(removal), (Bytes{3, 0, 0, 0}));

    // With a target, a building type and a later state.
    operation.setTerritory(&tile(*world, 2, 1));
    operation.setBuildingType(&world->getBuildingTypeManager().get("Silo"));
    Packet links;
    operation.serialize(links, Serializer::Pass::REFERENCES);
    // Tile (2, 1) on a map 8 wide has the ID 1 * 8 + 2 = 10, written low byte first as 10, 0. The
    // city is still none, so its two bytes stay 0xFF.
    EXPECT_EQ(bytesOf(links), (Bytes{0, 10, 0, 0xFF, 0xFF}) + terminated("Silo"));
}

TEST_F(OperationTest, AnEmptyOperationHasNoType) {
    // Built from the world alone, with no type and no owner. Whatever depends on the type has to
    // throw here instead of reading through a missing one.
    Operation empty(*world);
    EXPECT_FALSE(empty.hasType());
    EXPECT_EQ(empty.getPlayer(), nullptr);
    EXPECT_THROW(empty.getType(), orvek::core::Exception);
    try {
        empty.getType();
    } catch (const orvek::core::Exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Operation has no type."));
    }
    Packet packet;
    EXPECT_THROW(empty.serialize(packet, Serializer::Pass::FULL), orvek::core::Exception);
    EXPECT_THROW(empty.setOrderByName("Deploy"), orvek::core::Exception);
    EXPECT_THROW(empty.getBasePower(), orvek::core::Exception);
    // Without a type there is nothing to deploy with.
    Packet state(std::string(1, static_cast<char>(Operation::DEPLOY)));
    EXPECT_THROW(empty.deserialize(state, Serializer::Pass::LINKS), orvek::core::Exception);
    // The refusal has to come before the state is changed, or the operation would be left
    // deploying without a duration.
    EXPECT_TRUE(empty.hasState(Operation::IDLE));
}

TEST_F(OperationTest, ExecuteOrderStartsOnlyAReadyOperation) {
    struct Case {
        const char* what;
        bool order;
        bool target;
    };
    // Each round adds a fresh operation and leaves out the order, the target or both.
    // executeOrder() then does nothing: no exception, no message, no change of state.
    for (const Case& c : {Case{"no order", false, true}, Case{"no target", true, false}, Case{"neither", false, false}}) {
        Operation& operation = add(*nuke, *ada);
        if (c.order) {
            operation.setOrderByName("Deploy");
        }
        if (c.target) {
            operation.setTerritory(&tile(*world, 2, 1));
        }
        messages.clear();
        operation.executeOrder();
        EXPECT_TRUE(operation.hasState(Operation::IDLE)) << c.what;
        EXPECT_TRUE(messages.types.empty()) << c.what;
    }

    Operation& operation = ready();
    messages.clear();
    operation.executeOrder();
    EXPECT_TRUE(operation.hasState(Operation::DEPLOY));
    EXPECT_TRUE(operation.hasStallingState());
    // 1500.9 is cut to 1500, not rounded to 1501.
    EXPECT_EQ(operation.getStateDuration(), 1500u);
    EXPECT_EQ(messages.types, std::vector<unsigned int>{WorldMessage::OPERATION_CHANGED});
    // The message data is the operation itself, which receivers rely on when they cast it back.
    EXPECT_EQ(messages.data, std::vector<void*>{&operation});

    // A deploying operation is not started again.
    operation.update(700);
    messages.clear();
    operation.executeOrder();
    EXPECT_TRUE(operation.hasState(Operation::DEPLOY));
    // A restart would have set the progress back to 0 and sent another message; 700 and an empty
    // log rule out both.
    EXPECT_EQ(operation.getStateProgress(), 700u);
    EXPECT_TRUE(messages.types.empty());
}

TEST_F(OperationTest, DeployLastsItsWholeMillisecondsThenDisappears) {
    Operation& operation = ready();
    const tarsune::world::Order* order = operation.getOrder();
    operation.executeOrder();
    messages.clear();
    // One millisecond short of the duration: 1499 of 1500 must not end the state yet.
    operation.update(1499);
    EXPECT_TRUE(operation.hasState(Operation::DEPLOY));
    EXPECT_TRUE(messages.types.empty());
    // The update that completes 1500 ms ends the deployment and enters
    // Disappear at once.
    operation.update(1);
    EXPECT_TRUE(operation.hasState(Operation::DISAPPEAR));
    EXPECT_FALSE(operation.hasStallingState());
    EXPECT_EQ(operation.getStateDuration(), 300u);
    // Progress counts from 0 again in each state, so the 300 ms of Disappear run in full after the
    // 1500 ms of Deploy.
    EXPECT_EQ(operation.getStateProgress(), 0u);
    EXPECT_EQ(messages.types, std::vector<unsigned int>{WorldMessage::OPERATION_CHANGED});
    // Order and target outlive the deployment. It is therefore the state, not a missing order,
    // that keeps an operation which has already deployed from being started again.
    EXPECT_EQ(operation.getOrder(), order);
    EXPECT_EQ(operation.getTerritory(), &tile(*world, 2, 1));
    operation.update(299);
    EXPECT_TRUE(operation.hasState(Operation::DISAPPEAR));
    operation.update(1);
    EXPECT_TRUE(operation.hasState(Operation::FINISHED));
    // Still the one message from entering Disappear: reaching FINISHED sends none, so a receiver
    // that waits for the end has to look at the state.
    EXPECT_EQ(messages.types.size(), 1u);
    // Finished stays.
    operation.update(10000);
    EXPECT_TRUE(operation.hasState(Operation::FINISHED));
}

TEST_F(OperationTest, TimeUpAdvancesOneStatePerUpdate) {
    struct Case {
        const char* what;
        bool clearOrder;
    };
    // The second case shows that the order matters just for the start: once deploying, an
    // operation runs to its end without it.
    for (const Case& c : {Case{"with order", false}, Case{"order cleared while deploying", true}}) {
        Operation& operation = ready();
        operation.executeOrder();
        if (c.clearOrder) {
            operation.setOrder(nullptr);
        }
        // An unseen deployment ends in one long update, but its
        // disappearance takes the next one.
        operation.update(10000);
        EXPECT_TRUE(operation.hasState(Operation::DISAPPEAR)) << c.what;
        operation.update(10000);
        EXPECT_TRUE(operation.hasState(Operation::FINISHED)) << c.what;
    }
    // A disappearance of no time ends as it begins.
    Operation& pod = add(world->getOperationTypeManager().get("Pod"), *ada);
    pod.setOrderByName("Deploy");
    pod.setTerritory(&tile(*world, 3, 1));
    pod.executeOrder();
    messages.clear();
    // Exactly the pod's 20 ms. Disappear lasts 0 ms, so this update passes through it to FINISHED,
    // the one case here where two states change in a single update, and still just one message is
    // sent.
    pod.update(20);
    EXPECT_TRUE(pod.hasState(Operation::FINISHED));
    EXPECT_EQ(messages.types, std::vector<unsigned int>{WorldMessage::OPERATION_CHANGED});
}

TEST_F(OperationTest, OrderTestForATerritoryChangesNothing) {
    Operation& operation = add(*nuke, *ada);
    const tarsune::world::Order* recall = nuke->getOrder("Recall");
    struct Case {
        const char* name;
        const tarsune::world::Order* order;
        tarsune::world::Territory* target;
        bool answer;
    };
    // The question is put for tile (2, 1), while the operation holds no target or tile (4, 4) and
    // no order or "Recall". An answer found by setting the asked order and target without
    // restoring them would show up here.
    for (const Case& c : {Case{"Deploy", nullptr, nullptr, true}, Case{"Deploy", recall, &tile(*world, 4, 4), true},
                          Case{"Launch", nullptr, nullptr, false}, Case{"Launch", recall, &tile(*world, 4, 4), false}}) {
        operation.setOrder(c.order);
        operation.setTerritory(c.target);
        // The named order decides the answer: "Launch" is not among the type's orders, so it is
        // refused even while the operation holds the valid "Recall".
        EXPECT_EQ(operation.canExecuteOrderForTerritory(c.name, &tile(*world, 2, 1)), c.answer) << c.name;
        EXPECT_EQ(operation.getOrder(), c.order) << c.name;
        EXPECT_EQ(operation.getTerritory(), c.target) << c.name;
        EXPECT_TRUE(operation.hasState(Operation::IDLE));
    }
    // The last round left "Recall" set, so the null below shows that an unknown name clears the
    // order instead of keeping the old one or throwing.
    operation.setOrderByName("Launch");
    EXPECT_EQ(operation.getOrder(), nullptr);
    operation.setOrderByName("Recall");
    EXPECT_EQ(operation.getOrder(), recall);
}

TEST_F(OperationTest, OwnersListsAndCategories) {
    Operation& first = add(*nuke, *ada);
    Operation& pod = add(world->getOperationTypeManager().get("Pod"), *ada);
    Operation& second = add(*nuke, *ada);
    // The owner's list keeps the order in which the operations were added, across all categories.
    EXPECT_EQ(ada->getOperations(), (std::vector<Operation*>{&first, &pod, &second}));
    EXPECT_TRUE(bot->getOperations().empty());
    EXPECT_EQ(ada->getOperationsWithCategory(OperationType::MISSILE), (std::vector<Operation*>{&first, &second}));
    EXPECT_EQ(ada->getOperationsWithCategory(OperationType::DROP_POD), (std::vector<Operation*>{&pod}));
    EXPECT_TRUE(ada->getOperationsWithCategory(OperationType::SATELLITE).empty());

    // Only idle operations count for their category.
    first.setOrderByName("Deploy");
    first.setTerritory(&tile(*world, 2, 1));
    first.executeOrder();
    // `first` is deploying by now and drops out of its category, though it stays in its owner's
    // full list.
    EXPECT_EQ(ada->getOperationsWithCategory(OperationType::MISSILE), (std::vector<Operation*>{&second}));

    // Setting the owner it already has must not enter the operation twice: the list stays at 3.
    second.setPlayer(ada);
    EXPECT_EQ(ada->getOperations().size(), 3u);
    // A change of owner takes the operation out of one list and puts it into the other, so no
    // operation is listed for two players.
    second.setPlayer(bot);
    EXPECT_EQ(ada->getOperations(), (std::vector<Operation*>{&first, &pod}));
    EXPECT_EQ(bot->getOperations(), (std::vector<Operation*>{&second}));

    // Operations of one type stand together; one without a type never
    // comes first.
    const Operation empty(*world);
    // Two operations of one type count as equal, so neither is less. Sorting needs this: if both
    // comparisons were true, the result would be undefined.
    EXPECT_FALSE(first < second);
    EXPECT_FALSE(second < first);
    // Different types must be ordered one way or the other; which of them comes first is left
    // open.
    EXPECT_NE(first < pod, pod < first);
    EXPECT_FALSE(empty < first);
    EXPECT_TRUE(first < empty);
    // Comparing must work without a type, although getType() throws for such an operation, and
    // nothing may be less than itself.
    EXPECT_FALSE(empty < empty);
}

TEST_F(OperationTest, ControllerOwnsOnlyItsOwnOperations) {
    Operation& adas = add(*nuke, *ada);
    Operation& bots = add(*nuke, *bot);
    // The server controls no player: every operation is its own.
    EXPECT_TRUE(adas.belongsToController());
    EXPECT_TRUE(bots.belongsToController());
    Packet stream = wholeWorld(*world);
    mirror->getSerializer().deserialize(stream);
    // The mirror now acts for player 1, Bot, so operation 0, Ada's, is foreign to it and operation
    // 1 is its own.
    mirror->setControllerID(1);
    EXPECT_FALSE(mirror->getOperationManager().get(0).belongsToController());
    EXPECT_TRUE(mirror->getOperationManager().get(1).belongsToController());
}

TEST_F(OperationTest, WholeWorldCarriesOperationsIntoTheMirror) {
    // Bot, player 1, owns operation 0, and Ada, player 0, owns operation 1. With the numbers
    // crossed like this, a mix-up of operation and player IDs cannot go unnoticed.
    Operation& idle = add(*nuke, *bot);
    idle.setBuildingType(&world->getBuildingTypeManager().get("Silo"));
    Operation& deploying = ready();
    deploying.executeOrder();
    Packet stream = wholeWorld(*world);
    log.clear();
    mirror->getSerializer().deserialize(stream);
    // Writing the mirror out again must give the server's bytes, which covers everything the
    // stream carries; the checks below look at single links.
    EXPECT_EQ(wholeWorld(*mirror).getData(), wholeWorld(*world).getData());

    const Operation& copy = mirror->getOperationManager().get(1);
    // Compared by address: the copy must point to the mirror's own type, not to the server's
    // object of the same name.
    EXPECT_EQ(&copy.getType(), &mirror->getOperationTypeManager().get("Nuke"));
    EXPECT_EQ(copy.getPlayer(), &mirror->getPlayerManager().get(0));
    EXPECT_EQ(copy.getTerritoryID(), deploying.getTerritoryID());
    EXPECT_TRUE(copy.hasState(Operation::DEPLOY));
    // The record holds just the state byte, so the duration is looked up anew in the mirror's type
    // data, and both sides must load the same files.
    EXPECT_EQ(copy.getStateDuration(), 1500u);
    // The order does not travel.
    EXPECT_EQ(copy.getOrder(), nullptr);
    const Operation& other = mirror->getOperationManager().get(0);
    EXPECT_EQ(other.getBuildingType(), &mirror->getBuildingTypeManager().get("Silo"));
    EXPECT_EQ(other.getPlayer(), &mirror->getPlayerManager().get(1));
    EXPECT_EQ(other.getTerritory(), nullptr);
    EXPECT_EQ(mirror->getPlayerManager().get(0).getOperations().size(), 1u);

    // With two operations the change count below is 2 for references, 2 for links and 1 for the
    // operation that enters Deploy, 5 in all; the idle one adds nothing to the last part.
    EXPECT_EQ(log.count(WorldMessage::OPERATION_CREATED), 2u);
    // Changed by the references and the links runs, and once more on
    // entering Deploy.
    EXPECT_EQ(log.count(WorldMessage::OPERATION_CHANGED), 5u);

    // A removal record takes it out of the mirror.
    Packet removal;
    // The record is only written here; the operation stays in the server's table.
    world->getSerializer().serializeOperation(deploying, removal, Serializer::Pass::REMOVE);
    mirror->getSerializer().deserialize(removal);
    EXPECT_EQ(mirror->getOperationManager().contains(1), nullptr);
    // Removal also has to clear the owner's list, or the player would keep a pointer to an
    // operation that has left the table.
    EXPECT_EQ(mirror->getPlayerManager().get(0).getOperations().size(), 0u);
}

TEST_F(OperationTest, ReferencesOutsideTheTablesBecomeNone) {
    Operation& operation = ready();
    operation.setBuildingType(&world->getBuildingTypeManager().get("Silo"));
    // Owner 1, no territory, no city and a building type that no file defines. The operation had a
    // target and "Silo" before, so the nulls below show that old references are replaced, not
    // kept.
    Packet body(std::string(1, '\1') + std::string(4, '\xFF') + "Depot" + std::string(1, '\0'));
    operation.deserialize(body, Serializer::Pass::REFERENCES);
    EXPECT_EQ(operation.getPlayer(), bot);
    EXPECT_EQ(operation.getTerritory(), nullptr);
    EXPECT_EQ(operation.getCity(), nullptr);
    EXPECT_EQ(operation.getBuildingType(), nullptr);
    // A territory ID past the map and a city that does not exist.
    Packet far(std::string(1, '\0') + std::string("\x30\x00\x05\x00", 4) + "Silo" + std::string(1, '\0'));
    // 0x30 is 48, the first ID past the 8 * 6 territories numbered 0 to 47, and the city ID is 5.
    // The explicit length 4 in the packet is needed because the literal contains zero bytes.
    operation.deserialize(far, Serializer::Pass::REFERENCES);
    // The owner is set from the same record although territory and city could not be resolved: an
    // unknown ID there means none and does not refuse the record.
    EXPECT_EQ(operation.getPlayer(), ada);
    EXPECT_EQ(operation.getTerritory(), nullptr);
    EXPECT_EQ(operation.getCity(), nullptr);
    EXPECT_EQ(operation.getBuildingType(), &world->getBuildingTypeManager().get("Silo"));
}

TEST_F(OperationTest, MalformedRecordsAreRefusedWithTheMirrorUnchanged) {
    Packet stream = wholeWorld(*world);
    // Gives the mirror its players first, so owner 0 is valid and each record below fails for the
    // reason in its name.
    mirror->getSerializer().deserialize(stream);
    const Bytes header{3, 1, 0, 0};
    struct Case {
        const char* what;
        Bytes record;
        const char* message;
    };
    // The first four are FULL records with one wrong part each; "short body" stops within the
    // territory's two bytes. The next two send references (pass 3) and a state (pass 4) for an ID
    // the mirror does not hold, which cannot work, as only the type name could create the
    // operation. The last removes an operation that is not there. An unknown owner is refused
    // here, unlike an unknown territory, city or building type.
    const Case cases[] = {
        {"unknown type", header + terminated("Bomb") + Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, "\"Bomb\" does not exist."},
        {"missing player", header + terminated("Nuke") + Bytes{7, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},
         "Operation owner 7 does not exist."},
        {"state out of range", header + terminated("Nuke") + Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 4},
         "Operation state 4 is out of range."},
        {"short body", header + terminated("Nuke") + Bytes{0, 0xFF}, "Operation record ends early."},
        {"new without type", Bytes{3, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}, "Operation 0 has no type."},
        {"state of a new one", Bytes{3, 4, 0, 0, 1}, "Operation 0 has no type."},
        {"removal of none", Bytes{3, 0, 0, 0}, "to remove does not exist."},
    };
    for (const Case& c : cases) {
        Packet packet(std::string(c.record.begin(), c.record.end()));
        std::string error;
        log.clear();
        // This overload returns false and fills `error` instead of throwing.
        EXPECT_FALSE(mirror->getSerializer().deserialize(packet, error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
        // The position is where the record starts, not where the bad byte stands: the wrong state
        // in the third case comes much later, yet byte 0 is reported.
        EXPECT_THAT(error, HasSubstr("(operation, at byte 0)")) << c.what;
        // Some cases fail after a valid type name has been read, so the reader must not leave a
        // half-filled operation in slot 0, nor announce one.
        EXPECT_EQ(mirror->getOperationManager().contains(0), nullptr) << c.what;
        EXPECT_TRUE(log.types.empty()) << c.what;
    }
    // The sound record of the first case's shape is read.
    const Bytes good = header + terminated("Nuke") + Bytes{1, 10, 0, 0xFF, 0xFF, 0, 0};
    // Owner 1 and territory 10, 0 are both valid. Reading this record also shows that the seven
    // refusals before it left the mirror able to go on.
    Packet packet(std::string(good.begin(), good.end()));
    mirror->getSerializer().deserialize(packet);
    ASSERT_NE(mirror->getOperationManager().contains(0), nullptr);
    EXPECT_EQ(mirror->getOperationManager().get(0).getTerritoryID(), 10);
    EXPECT_EQ(mirror->getOperationManager().get(0).getPlayer(), &mirror->getPlayerManager().get(1));
}

} // namespace
