/*
 * Exercises how messengers pass messages to their receivers, and above all what happens when links
 * change or objects die while a send is still running. Adding a receiver links both sides, so
 * removal and destruction have to clear the entry on the other side too. The probes append
 * "name:type" to one shared journal, and comparing it with an expected list checks the receivers,
 * the order and the number of deliveries at once. A probe's action runs inside its onMessage,
 * which is how the tests unlink, delete, resend or throw in the middle of a delivery.
 */
#include "engine/Core/Messenger.h"

#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "tests/support/LoggerState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using orvek::core::Message;
using orvek::core::Messenger;

// A receiver that records what reaches it into a shared journal and can run an
// action inside its onMessage.
class Probe : public Messenger {
public:
    // The journal is held by reference and has to outlive the probe.
    Probe(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    void onMessage(const Message& message) override {
        journal.push_back(name + ":" + std::to_string(message.getType()));
        // The copy is stored before the action runs, since the probe may be gone afterwards. Tests
        // read the message fields from here once the send is over.
        last.push_back(message);
        if (action) {
            // The action may destroy this probe: move it out first.
            auto run = std::move(action);
            // A moved-from std::function has no specified content, so it is cleared explicitly.
            // This makes an action run once: a later message is only recorded, unless a test sets
            // the action again.
            action = nullptr;
            // Nothing may touch a member after this call, as this object may no longer exist.
            run(message);
        }
    }
    std::string name;
    std::vector<std::string>& journal;
    std::vector<Message> last;
    std::function<void(const Message&)> action;
};

// Copies the list into a vector so that it can be compared, in order, with a braced list of
// expected pointers.
std::vector<Messenger*> listOf(const std::list<Messenger*>& list) { return {list.begin(), list.end()}; }

class MessengerTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the probes, which are local to the test bodies.
    std::vector<std::string> journal;
};

TEST(Message, CarriesItsFieldsAndComparesWithItsType) {
    Messenger sender;
    Messenger receiver;
    int payload = 0;
    const Message message(7, &payload, &sender, &receiver);
    const Message copy = message;
    EXPECT_EQ(copy.getType(), 7u);
    EXPECT_EQ(copy.getData(), &payload);
    EXPECT_EQ(copy.getSender(), &sender);
    EXPECT_EQ(copy.getReceiver(), &receiver);
    // Comparison with a number looks at the type alone; the data, sender and receiver play no
    // part.
    EXPECT_TRUE(copy == 7u);
    EXPECT_FALSE(copy == 8u);
    EXPECT_TRUE(copy != 8u);
    EXPECT_FALSE(copy != 7u);
}

TEST_F(MessengerTest, DeliversInOrderOnceEach) {
    Messenger sender;
    Probe a("a", journal), b("b", journal), c("c", journal);
    sender.addReceiver(&b);
    sender.addReceiver(&a);
    sender.addReceiver(&c);
    // The second add of a is ignored and does not move it, so it keeps its place between b and c
    // and hears each message once.
    sender.addReceiver(&a);
    sender.sendMessage(1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "a:1", "c:1"}));
    // Adding a receiver also entered the sender on the receiver's side, again just once.
    EXPECT_EQ(listOf(a.getSenders()), std::vector<Messenger*>{&sender});

    sender.removeReceiver(&a);
    EXPECT_TRUE(a.getSenders().empty());
    // Removing a receiver that is no longer linked has no effect.
    sender.removeReceiver(&a);
    journal.clear();
    sender.sendMessage(2, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2", "c:2"}));
}

TEST_F(MessengerTest, SendFormsFillTheMessage) {
    Messenger sender;
    Messenger other;
    Probe a("a", journal);
    Probe b("b", journal);
    sender.addReceiver(&a);
    sender.addReceiver(&b);
    int payload = 0;
    // The short form names the sending messenger as the sender and leaves the receiver null.
    sender.sendMessage(3, &payload);
    ASSERT_EQ(a.last.size(), 1u);
    EXPECT_EQ(a.last[0].getSender(), &sender);
    EXPECT_EQ(a.last[0].getReceiver(), nullptr);
    EXPECT_EQ(a.last[0].getData(), &payload);
    // The receiver field travels along but does not narrow the delivery.
    sender.sendMessage(4, nullptr, &other, &b);
    ASSERT_EQ(a.last.size(), 2u);
    // A sender given explicitly replaces the real one in the message, while delivery still follows
    // the receiver list of the messenger that sends.
    EXPECT_EQ(a.last[1].getSender(), &other);
    EXPECT_EQ(a.last[1].getReceiver(), &b);
    EXPECT_EQ(b.last.size(), 2u);
    sender.sendMessage(Message(5, nullptr, &sender, nullptr));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3", "a:4", "b:4", "a:5", "b:5"}));
}

TEST_F(MessengerTest, AddSenderIsOneWay) {
    Messenger a;
    Probe b("b", journal);
    // Only b's own list of senders changes. Since a does not learn of b as a receiver, its message
    // reaches nobody. The repeated call adds no second entry.
    b.addSender(&a);
    b.addSender(&a);
    EXPECT_EQ(listOf(b.getSenders()), std::vector<Messenger*>{&a});
    a.sendMessage(1, nullptr);
    EXPECT_TRUE(journal.empty());
    b.removeSender(&a);
    EXPECT_TRUE(b.getSenders().empty());
}

TEST_F(MessengerTest, SuppressionBothWays) {
    Messenger sender;
    Probe a("a", journal), b("b", journal);
    sender.addReceiver(&a);
    sender.addReceiver(&b);

    a.setSuppressMessageReceiving(true);
    EXPECT_TRUE(a.isSuppressReceivingMessages());
    sender.sendMessage(1, nullptr);
    // A direct call goes past the sender's list, yet the receiver's own flag still stops it, so 1
    // and 2 are both lost to a. The other receiver is unaffected.
    a.receiveMessage(Message(2, nullptr, &sender, &a));
    b.receiveMessage(Message(3, nullptr, &sender, &b));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "b:3"}));
    a.setSuppressMessageReceiving(false);

    journal.clear();
    // The flag stops all three forms of sending. Messages are dropped and not queued: after it is
    // lifted only 7 arrives, and 4, 5 and 6 do not follow.
    sender.setSuppressMessageSending(true);
    EXPECT_TRUE(sender.isSuppressSendingMessages());
    sender.sendMessage(4, nullptr);
    sender.sendMessage(5, nullptr, &sender, &a);
    sender.sendMessage(Message(6, nullptr, &sender, nullptr));
    EXPECT_TRUE(journal.empty());
    sender.setSuppressMessageSending(false);
    sender.sendMessage(7, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(MessengerTest, DestructionUnlinksBothWays) {
    Probe receiver("r", journal);
    auto* sender = new Messenger;
    auto* gone = new Probe("gone", journal);
    sender->addReceiver(gone);
    sender->addReceiver(&receiver);
    // This probe now receives from one messenger and sends to another, so deleting it has to clear
    // an entry in a receiver list as well as one in a sender list.
    gone->addReceiver(&receiver);
    EXPECT_EQ(listOf(receiver.getSenders()), (std::vector<Messenger*>{sender, gone}));

    delete gone;
    EXPECT_EQ(listOf(receiver.getSenders()), std::vector<Messenger*>{sender});
    // A pointer to the deleted probe left in the receiver list would be followed here.
    sender->sendMessage(1, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"r:1"});

    delete sender;
    EXPECT_TRUE(receiver.getSenders().empty());
}

TEST_F(MessengerTest, CopyGetsTheReceivers) {
    Messenger original;
    Probe a("a", journal), b("b", journal);
    original.addReceiver(&a);
    original.addReceiver(&b);
    original.setSuppressMessageSending(true);
    // The copy takes over the receivers in order and enters itself with each as a further sender.
    // The suppression flag stays behind, so the copy can send at once although the original
    // cannot.
    Messenger copy(original);
    EXPECT_FALSE(copy.isSuppressSendingMessages());
    copy.sendMessage(1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(listOf(a.getSenders()), (std::vector<Messenger*>{&original, &copy}));
    EXPECT_TRUE(copy.getSenders().empty());
}

TEST_F(MessengerTest, OwnReceiver) {
    auto* self = new Probe("self", journal);
    Messenger other;
    // The messenger now stands in both of its own lists, so its destructor has to unlink an object
    // that is itself being destroyed.
    self->addReceiver(self);
    other.addReceiver(self);
    self->addReceiver(&other);
    EXPECT_EQ(listOf(self->getSenders()), (std::vector<Messenger*>{self, &other}));
    self->sendMessage(1, nullptr);
    // The other messenger hears this message too but does not pass it on, although self is among
    // its receivers; otherwise a second entry would appear.
    EXPECT_EQ(journal, std::vector<std::string>{"self:1"});
    delete self;
    EXPECT_TRUE(other.getSenders().empty());
    // Deleting self must also have removed it from this messenger's receivers, or the send would
    // reach a dead object.
    other.sendMessage(2, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"self:1"});
}

// Unlinking during delivery; run under the address sanitizer.

TEST_F(MessengerTest, ReceiverRemovesItselfDuringDelivery) {
    Messenger sender;
    Probe a("a", journal), b("b", journal), c("c", journal);
    sender.addReceiver(&a);
    sender.addReceiver(&b);
    sender.addReceiver(&c);
    // The entry being delivered is removed while the send still stands on it. The walk has to go
    // on to c all the same, and the second send shows that the removal lasts.
    b.action = [&](const Message&) { sender.removeReceiver(&b); };
    sender.sendMessage(1, nullptr);
    sender.sendMessage(2, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "c:1", "a:2", "c:2"}));
}

TEST_F(MessengerTest, ReceiverDeletesItselfDuringDelivery) {
    Messenger sender;
    Probe a("a", journal), c("c", journal);
    auto* b = new Probe("b", journal);
    sender.addReceiver(&a);
    sender.addReceiver(b);
    sender.addReceiver(&c);
    // The lambda holds a copy of the pointer, and the probe has moved the function into a local
    // variable, so the lambda itself survives the deletion of its owner.
    b->action = [b](const Message&) { delete b; };
    sender.sendMessage(1, nullptr);
    sender.sendMessage(2, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "c:1", "a:2", "c:2"}));
}

TEST_F(MessengerTest, ReceiverDeletesTheNextReceiverDuringDelivery) {
    Messenger sender;
    Probe a("a", journal), c("c", journal);
    auto* b = new Probe("b", journal);
    sender.addReceiver(&a);
    sender.addReceiver(b);
    sender.addReceiver(&c);
    // The probe that is due next dies before its turn. A send that had already stored the next
    // receiver, or walked a plain copy of the list, would call a dead object; instead b is skipped
    // and c is reached.
    a.action = [b](const Message&) { delete b; };
    sender.sendMessage(1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "c:1"}));
}

TEST_F(MessengerTest, ReceiverDeletesTheSenderDuringDelivery) {
    auto* sender = new Messenger;
    Probe a("a", journal), b("b", journal);
    sender->addReceiver(&a);
    sender->addReceiver(&b);
    // The messenger is destroyed while its own sendMessage is still running. Once a returns, the
    // send has to end without touching its members, so b gets nothing.
    a.action = [sender](const Message&) { delete sender; };
    sender->sendMessage(1, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"a:1"});
    EXPECT_TRUE(a.getSenders().empty());
    EXPECT_TRUE(b.getSenders().empty());
}

TEST_F(MessengerTest, NestedSendThenSenderDeleted) {
    auto* sender = new Messenger;
    Probe a("a", journal), b("b", journal);
    sender->addReceiver(&a);
    sender->addReceiver(&b);
    // a sends again; inside that nested delivery b deletes the sender.
    a.action = [sender](const Message&) { sender->sendMessage(2, nullptr); };
    // The deletion happens two sends deep, and both have to learn of it. The inner send has served
    // a and b with 2; the outer one stops after a, so b does not hear 1. Because actions run once,
    // a does not answer 2 with yet another send.
    b.action = [sender](const Message&) { delete sender; };
    sender->sendMessage(1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "b:2"}));
}

TEST_F(MessengerTest, ReceiverUnlinksItsSenderDuringDelivery) {
    Messenger sender;
    Probe a("a", journal), b("b", journal);
    sender.addReceiver(&a);
    sender.addReceiver(&b);
    a.action = [&](const Message& message) {
        // The messenger is found through the message alone. Removing a and then b empties the list
        // during the first delivery, so b hears nothing.
        message.getSender()->removeReceiver(&a);
        message.getSender()->removeReceiver(&b);
    };
    sender.sendMessage(1, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"a:1"});
    EXPECT_TRUE(a.getSenders().empty());
    EXPECT_TRUE(b.getSenders().empty());
}

// A receiver throws on the first send, which still reaches the receiver after
// it; the second send, at the same call depth, unlinks that receiver. Exits
// with 0 when both went right.
void sendAfterAThrowingReceiver() {
    ::alarm(10);  // a send that walks a stale delivery record may loop for ever
    std::vector<std::string> journal;
    auto* sender = new Messenger;
    Probe a("a", journal), b("b", journal);
    sender->addReceiver(&a);
    sender->addReceiver(&b);
    // The action is set anew on each pass, because a probe uses it up. Both sends share one call
    // site and hence one stack depth.
    for (unsigned int type = 1; type <= 2; ++type) {
        if (type == 1) {
            a.action = [](const Message&) { throw std::runtime_error("handler failed"); };
        } else {
            a.action = [&](const Message&) { sender->removeReceiver(&b); };
        }
        sender->sendMessage(type, nullptr);
    }
    delete sender;
    // By now b was unlinked by its removal and a by the sender's destructor.
    const bool unlinked = a.getSenders().empty() && b.getSenders().empty();
    // The first send reaches both probes, the second only a. The outcome leaves the process as its
    // exit code, which is what the death test checks.
    std::exit(journal == std::vector<std::string>{"a:1", "b:1", "a:2"} && unlinked ? 0 : 1);
}

TEST(MessengerDeathTest, ThrowingReceiverLeavesTheSenderUsable) {
    // The function runs in a child process, so a crash or an endless loop there fails this test
    // without taking down the whole run.
    EXPECT_EXIT(sendAfterAThrowingReceiver(), ::testing::ExitedWithCode(0), "");
}

// A receiver that fails, with a standard exception or anything else, keeps
// none of the others from hearing the message, and its failure is logged with
// the message's type.
TEST_F(MessengerTest, AThrowingReceiverKeepsNoOtherFromHearingTheMessage) {
    testsupport::LoggerState loggerState;
    loggerState.quiet();
    struct Case {
        const char* name;
        std::function<void(const Message&)> failure;
        const char* logged;
    };
    // A thrown int has no what() text, so the log carries a fixed phrase for it; a standard
    // exception is logged with its own text.
    const std::vector<Case> cases{
        {"standard exception", [](const Message&) { throw std::runtime_error("view failed"); }, "view failed"},
        {"anything else", [](const Message&) { throw 42; }, "unknown exception"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        journal.clear();
        Messenger sender;
        Probe a("a", journal), b("b", journal), c("c", journal);
        sender.addReceiver(&a);
        sender.addReceiver(&b);
        sender.addReceiver(&c);
        // The failing probe stands in the middle: a shows that earlier deliveries count, c that
        // later ones still happen.
        b.action = failing.failure;
        // The exception stays inside the send, so the caller gets no sign of it except the log.
        EXPECT_NO_THROW(sender.sendMessage(17, nullptr));
        EXPECT_EQ(journal, (std::vector<std::string>{"a:17", "b:17", "c:17"}));
        // Only the latest log line is available, so the failure has to be the last thing the send
        // logs.
        const std::string line = orvek::core::logger.getLastMessage();
        EXPECT_NE(line.find("type 17"), std::string::npos) << line;
        EXPECT_NE(line.find(failing.logged), std::string::npos) << line;
    }
}

} // namespace
