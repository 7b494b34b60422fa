// The game server's message pump alone: handlers by command, commands
// without one passed over, a refused message dropped with a warning while
// the draining goes on, and a handler that ends the frame's draining.

#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "game/Client/GUI/World/ServerMessagePump.h"
#include "tests/support/LoggerState.h"

namespace {

using orvek::core::Packet;
using orvek::network::NetworkMessage;
using tarsune::client::gui::world::ServerMessagePump;

NetworkMessage message(unsigned short command, const std::string& text = "") {
    Packet packet;
    packet << text;
    return NetworkMessage(command, packet, -1, 0);
}

// Hands out the inbox's messages, then the empty message.
struct Inbox {
    std::deque<NetworkMessage> messages;
    NetworkMessage operator()() {
        if (messages.empty()) {
            return NetworkMessage(0, Packet(), -1, 0);
        }
        NetworkMessage next = messages.front();
        messages.pop_front();
        return next;
    }
};

class ServerMessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each handler notes its command and the text it reads.
        for (unsigned short command : {10, 11}) {
            pump.on(command, [this](NetworkMessage& m) {
                std::string text;
                m >> text;
                applied.push_back(std::to_string(m.getCommand()) + ":" + text);
                return true;
            });
        }
        pump.on(12, [this](NetworkMessage& m) {
            applied.push_back(std::to_string(m.getCommand()) + ": the end of the frame");
            return false;
        });
        pump.on(13, [](NetworkMessage&) -> bool { throw std::runtime_error("a record out of range"); });
    }

    // The log lines written while the inbox drains.
    std::string drainLogging(Inbox& inbox) {
        testsupport::LoggerState state;
        state.quiet();
        const std::string path = ::testing::TempDir() + "server-message-pump.log";
        orvek::core::logger.setLogFile(path, std::ios_base::out);
        pump.drain([&inbox] { return inbox(); });
        orvek::core::logger.setLogFile("", std::ios_base::out);
        std::ifstream log(path);
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }

    ServerMessagePump pump;
    std::vector<std::string> applied;
};

TEST_F(ServerMessagePumpTest, EachMessageGoesToItsCommandsHandlerInTurnUntilTheInboxIsEmpty) {
    Inbox inbox{{message(10, "a"), message(99, "passed over"), message(11, "b"), message(10, "c")}};
    EXPECT_EQ(drainLogging(inbox), "");
    EXPECT_EQ(applied, (std::vector<std::string>{"10:a", "11:b", "10:c"}));
    EXPECT_TRUE(inbox.messages.empty());
}

TEST_F(ServerMessagePumpTest, AHandlerEndsTheFramesDrainingAndTheRestWaitsForTheNext) {
    Inbox inbox{{message(10, "a"), message(12), message(11, "b"), message(10, "c")}};
    pump.drain([&inbox] { return inbox(); });
    EXPECT_EQ(applied, (std::vector<std::string>{"10:a", "12: the end of the frame"}));
    ASSERT_EQ(inbox.messages.size(), 2u);
    // The next frame goes on where this one stopped.
    pump.drain([&inbox] { return inbox(); });
    EXPECT_EQ(applied.back(), "10:c");
    EXPECT_TRUE(inbox.messages.empty());
}

TEST_F(ServerMessagePumpTest, ARefusedMessageIsDroppedWithAWarningAndTheDrainingGoesOn) {
    Inbox inbox{{message(13), message(11, "b")}};
    const std::string log = drainLogging(inbox);
    EXPECT_NE(log.find("Message 13 of the game server was refused: a record out of range"), std::string::npos)
        << log;
    EXPECT_EQ(applied, (std::vector<std::string>{"11:b"}));
}

TEST_F(ServerMessagePumpTest, ALaterHandlerForACommandReplacesTheEarlierOne) {
    pump.on(10, [this](NetworkMessage&) {
        applied.push_back("replaced");
        return true;
    });
    Inbox inbox{{message(10, "a")}};
    pump.drain([&inbox] { return inbox(); });
    EXPECT_EQ(applied, (std::vector<std::string>{"replaced"}));
}

// A free command's messages are excused from the frame's budget, taking and
// handling alike; the others count.
TEST_F(ServerMessagePumpTest, OnlyAFreeCommandsMessagesAreExcused) {
    pump.onFree(14, [this](NetworkMessage& m) {
        applied.push_back(std::to_string(m.getCommand()));
        return true;
    });
    std::vector<unsigned short> excused;
    Inbox inbox{{message(14), message(10, "a"), message(14), message(12), message(14)}};
    unsigned short taken = 0;
    const auto next = [&] {
        NetworkMessage next = inbox();
        taken = next.getCommand();
        return next;
    };
    pump.drain(next, [&](std::chrono::microseconds spent) {
        EXPECT_GE(spent.count(), 0);
        excused.push_back(taken);
    });
    EXPECT_EQ(applied, (std::vector<std::string>{"14", "10:a", "14", "12: the end of the frame"}));
    EXPECT_EQ(excused, (std::vector<unsigned short>{14, 14}));
    // A later plain handler makes the command count again.
    pump.on(14, [](NetworkMessage&) { return true; });
    excused.clear();
    pump.drain(next, [&](std::chrono::microseconds) { excused.push_back(taken); });
    EXPECT_TRUE(excused.empty());
}

} // namespace
