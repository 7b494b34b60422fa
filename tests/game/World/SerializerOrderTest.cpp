/*
 * Checks how the server reads the orders that players send for units and operations, and the bytes
 * those commands are made of. Payloads are either built by hand with orderPayload, which allows
 * wrong IDs, names and lengths, or written by the command's own write method. The received helper
 * hands them to the command together with a sender's ID and tells whether the order was taken.
 * Each test then compares the object's order and target and, for the tables of cases, the messages
 * announced. In those tables the messages are cleared before each case, so that a count belongs to
 * one command.
 */
#include "game/World/Serializer.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/Commands/OperationOrder.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/Order.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/Actions/UnitActionTesting.h"
#include "tests/game/World/Commands/CommandTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Operation;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;
using tarsune::testing::received;

// An order command's payload: entity ID, order name, target ID.
std::string orderPayload(unsigned int id, const std::string& name, unsigned int target) {
    Packet packet;
    // The casts fix both IDs at two bytes, and the name ends with a zero byte. For "Attack" that
    // makes 2 + 7 + 2 = 11 bytes, so a payload cut to 10 ends in the middle of the target. A
    // target of 0xFFFF stands for none.
    packet << static_cast<unsigned short>(id) << name << static_cast<unsigned short>(target);
    return packet.getData();
}

// Ada's ranger holds a move order; Cid has a ranger too. Ada owns a drop pod,
// whose order always executes, and a strike whose order needs her units or
// an ally's at its target.
class SerializerOrder : public tarsune::testing::UnitActionTest {
protected:
    void writeContent() override {
        // The base class's content stays in use, and the strike is added to it.
        UnitActionTest::writeContent();
        writeGame("Operations/Strike.xml",
                  tarsune::testing::operationText(
                      "Missile", "",
                      "<orders><order name=\"Deploy\"><actions><checkForUnits/></actions></order></orders>"));
    }

    void SetUp() override {
        UnitActionTest::SetUp();
        // Must be set before the two units are made, as both get it as their target.
        start = &tile(*world, 5, 4);
        own = &ranger(1, 1, "Move", *start);
        // Switched on so that a valid order can be seen to end it.
        own->setAutomatized(true);
        foreign = &unitOf(*neutral, 2, 2, "Move", *start);
    }

    Territory* start = nullptr;
    Unit* own = nullptr;
    Unit* foreign = nullptr;
};

// A valid order replaces order and target, ends the automation and is
// announced; every refused one leaves both units as they were, unannounced.
TEST_F(SerializerOrder, UnitOrderOnlyForOwnUnitsAndKnownValues) {
    const unsigned int ada = owner->getID();
    const unsigned int target = tile(*world, 3, 3).getID();
    // The number of territories is the first ID past the end of the table, so it is the smallest
    // target that has to be refused.
    const unsigned int outside = static_cast<unsigned int>(world->getTerritoryManager().getItems().size());
    // The units are not reset between cases, so the one accepted order stands last. After it the
    // ranger holds "Attack" and is no longer automated, and the expectations of a refused case
    // would fail.
    const struct {
        const char* what;
        std::string payload;
        unsigned int sender;
        bool applied;
        const char* order;
    } cases[] = {
        {"another player's unit", orderPayload(foreign->getID(), "Attack", target), ada, false, "Move"},
        {"forged sender", orderPayload(own->getID(), "Attack", target), neutral->getID(), false, "Move"},
        {"unknown unit", orderPayload(77, "Attack", target), ada, false, "Move"},
        {"unknown order", orderPayload(own->getID(), "Fly", target), ada, false, "Move"},
        {"target out of range", orderPayload(own->getID(), "Attack", outside), ada, false, "Move"},
        {"no target", orderPayload(own->getID(), "Attack", 0xFFFF), ada, false, "Move"},
        {"ends early", orderPayload(own->getID(), "Attack", target).substr(0, 10), ada, false, "Move"},
        {"own unit", orderPayload(own->getID(), "Attack", target), ada, true, "Attack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Reading uses a packet up, so each case gets its own.
        Packet packet(c.payload);
        EXPECT_EQ(received<tarsune::world::UnitOrder>(*world, packet, c.sender), c.applied);
        EXPECT_EQ(own->getOrderName(), c.order);
        // A refused order must keep the old target too, even when only its name or its sender was
        // wrong.
        EXPECT_EQ(own->getTarget(), c.applied ? &tile(*world, 3, 3) : start);
        EXPECT_EQ(own->isAutomatized(), !c.applied);
        EXPECT_EQ(foreign->getOrderName(), "Move");
        EXPECT_EQ(foreign->getTarget(), start);
        EXPECT_EQ(messages.count(WorldMessage::UNIT_CHANGED), c.applied ? 1u : 0u);
    }
}

// What the client writes for its mirror unit, the server applies; an empty
// order name clears the order.
TEST_F(SerializerOrder, UnitOrderRoundTripsAndClears) {
    own->setOrderByName("Drop", true);
    own->setTarget(&tile(*world, 6, 2), true);
    // The command is written while the unit holds "Drop". The unit is then set back to "Move" and
    // its old target, so that only the received command can bring the first values back.
    Packet sent = tarsune::world::UnitOrder(*own).write();
    own->setOrderByName("Move", true);
    own->setTarget(start, true);
    EXPECT_TRUE(received<tarsune::world::UnitOrder>(*world, sent, owner->getID()));
    EXPECT_EQ(own->getOrderName(), "Drop");
    EXPECT_EQ(own->getTarget(), &tile(*world, 6, 2));

    // Only the name is empty here. The target is still applied, so it moves from tile 6, 2 back to
    // the start while the order becomes null.
    Packet clear(orderPayload(own->getID(), "", start->getID()));
    EXPECT_TRUE(received<tarsune::world::UnitOrder>(*world, clear, owner->getID()));
    EXPECT_EQ(own->getOrder(), nullptr);
    EXPECT_EQ(own->getTarget(), start);
}

TEST_F(SerializerOrder, OperationOrderPayloadIsByteExact) {
    // This pod has neither order nor territory, which is written as an empty name and the target
    // 0xFFFF.
    Operation& none = pod(*owner);
    Operation& aimed = pod(*owner);
    aimed.setOrderByName("Deploy");
    aimed.setTerritory(&tile(*world, 1, 0));
    const unsigned int id = aimed.getID();
    const unsigned int t = tile(*world, 1, 0).getID();
    EXPECT_EQ(tarsune::world::OperationOrder(none).write().getData(),
              orderPayload(none.getID(), "", 0xFFFF));
    // Spelled out byte by byte instead of built with orderPayload, so that the layout is checked
    // without the packet's own writing. Numbers go low byte first: an ID of 258 would be the bytes
    // 2 and 1. The name has no length before it, only the zero byte after it.
    const std::string expected = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), 'D', 'e', 'p', 'l',
                                  'o', 'y', '\0', static_cast<char>(t & 0xFF), static_cast<char>(t >> 8)};
    EXPECT_EQ(tarsune::world::OperationOrder(aimed).write().getData(), expected);
}

// The owner's operation takes an order of its type and a target in the
// table (or none); the rest is refused with the operation unchanged. An
// order whose actions cannot execute is taken back and announced.
TEST_F(SerializerOrder, OperationOrderOnlyForOwnIdleOperations) {
    Operation& drop = pod(*owner);
    // The manager is given the raw pointer, and the test goes on using the reference.
    Operation& strike = *new Operation(*world, world->getOperationTypeManager().get("Strike"), *owner);
    world->getOperationManager().add(&strike);
    Operation& other = pod(*neutral);
    Operation& deploying = pod(*owner);
    // Ada owns this pod, so its state is the only reason to refuse an order for it.
    deploying.setState(Operation::DEPLOY, false, false, true);
    Territory& target = tile(*world, 4, 4);
    // Ada's ranger from SetUp stands here, which lets the strike's order execute. The other
    // target, at 4, 4, has no unit of the fixture on it.
    Territory& occupied = tile(*world, 1, 1);
    const unsigned int ada = owner->getID();
    const unsigned int outside = static_cast<unsigned int>(world->getTerritoryManager().getItems().size());
    // REFUSED and TAKEN_BACK both read as false and end with no order and no territory. They
    // differ in the message: only an order taken back announces a change. An applied one reads as
    // true and is not announced here.
    enum Outcome { REFUSED, APPLIED, TAKEN_BACK };
    // The operation in a case is the one to look at, which need not be the one the payload names.
    // For the unknown ID 99 it is the drop pod, which must stay without an order.
    const struct {
        const char* what;
        Operation* operation;
        std::string payload;
        unsigned int sender;
        Outcome outcome;
        Territory* territory;
    } cases[] = {
        {"another player's", &other, orderPayload(other.getID(), "Deploy", target.getID()), ada, REFUSED, nullptr},
        {"forged sender", &drop, orderPayload(drop.getID(), "Deploy", target.getID()), neutral->getID(), REFUSED,
         nullptr},
        {"deploying", &deploying, orderPayload(deploying.getID(), "Deploy", target.getID()), ada, REFUSED, nullptr},
        {"unknown operation", &drop, orderPayload(99, "Deploy", target.getID()), ada, REFUSED, nullptr},
        {"unknown order", &drop, orderPayload(drop.getID(), "Recall", target.getID()), ada, REFUSED, nullptr},
        {"target out of range", &drop, orderPayload(drop.getID(), "Deploy", outside), ada, REFUSED, nullptr},
        {"ends early", &drop, orderPayload(drop.getID(), "Deploy", target.getID()).substr(0, 10), ada, REFUSED,
         nullptr},
        {"cannot execute", &strike, orderPayload(strike.getID(), "Deploy", target.getID()), ada, TAKEN_BACK,
         nullptr},
        {"executes", &strike, orderPayload(strike.getID(), "Deploy", occupied.getID()), ada, APPLIED, &occupied},
        {"without target", &drop, orderPayload(drop.getID(), "Deploy", 0xFFFF), ada, APPLIED, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing all four operations makes the cases independent of their order in the table.
        for (Operation* operation : {&drop, &strike, &other, &deploying}) {
            operation->setOrder(nullptr);
            operation->setTerritory(nullptr);
        }
        // Comes after the clearing above, so that no message from it can be counted for the case.
        messages.clear();
        Packet packet(c.payload);
        EXPECT_EQ(received<tarsune::world::OperationOrder>(*world, packet, c.sender), c.outcome == APPLIED);
        // For the order without a target this expects null although the order is applied.
        EXPECT_EQ(c.operation->getTerritory(), c.territory);
        EXPECT_EQ(c.operation->getOrder() != nullptr, c.outcome == APPLIED);
        EXPECT_EQ(messages.count(WorldMessage::OPERATION_CHANGED), c.outcome == TAKEN_BACK ? 1u : 0u);
        // An order must not reach any operation but its own, so the other three have to be as
        // empty as the loop left them.
        for (Operation* untouched : {&drop, &strike, &other, &deploying}) {
            if (untouched != c.operation) {
                EXPECT_EQ(untouched->getOrder(), nullptr);
                EXPECT_EQ(untouched->getTerritory(), nullptr);
            }
        }
    }
}

} // namespace
