/*
 * Checks the message form of a frame body: two command bytes, low byte first, then the payload.
 * Messages are built from text, from a buffer range and from a packet, then read, copied and
 * compared. Reading moves a position in the payload but must leave the frame bytes as they were.
 */
#include "engine/Network/NetworkMessage.h"

#include "engine/Network/ReservedCommand.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using networktest::bytes;
using orvek::core::Packet;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

struct DecodeCase {
    std::string body;
    unsigned short command;
    std::string payload;
    bool truth;
};

TEST(NetworkMessage, DecodesFrameBodiesFromTextAndFromBufferRanges) {
    // Bytes 34 12 give 0x1234 = 4660. A body under two bytes has no full command and becomes the
    // empty message, without payload. Command 0 makes a message false even when a payload follows.
    const std::vector<DecodeCase> cases = {
        {bytes({0x34, 0x12, 0x41}), 4660, "A", true},
        {bytes({0x41}), 0, "", false},
        {"", 0, "", false},
        {bytes({0x0D, 0x00}), 13, "", true},
        {bytes({0x00, 0x00, 0x7A}), 0, "z", false},
        {bytes({0xFF, 0xFF, 0x00, 0x01}), 65535, bytes({0x00, 0x01}), true},
    };
    for (const DecodeCase& c : cases) {
        const std::vector<char> buffer(c.body.begin(), c.body.end());
        // The receiver comes before the sender, here -1 and 7.
        const NetworkMessage fromText(c.body, -1, 7);
        const NetworkMessage fromRange(buffer.cbegin(), buffer.cend(), -1, 7);
        for (const NetworkMessage* message : {&fromText, &fromRange}) {
            SCOPED_TRACE(c.body.size());
            EXPECT_EQ(message->getCommand(), c.command);
            EXPECT_EQ(message->getPayload(), c.payload);
            EXPECT_EQ(static_cast<bool>(*message), c.truth);
            EXPECT_EQ(message->getSenderID(), 7);
            EXPECT_EQ(message->getReceiverID(), -1);
            // The two command bytes count even for an empty body, whose size is 2.
            EXPECT_EQ(message->getSize(), c.payload.size() + 2);
        }
    }
}

TEST(NetworkMessage, GivesTheFrameBytesBackWhateverTheReadPosition) {
    NetworkMessage message(bytes({0x34, 0x12, 0x41}), -1, -1);
    EXPECT_EQ(message.getCommandString(), bytes({0x34, 0x12}));
    EXPECT_EQ(message.getData(), bytes({0x34, 0x12, 0x41}));
    EXPECT_EQ(message.getSize(), 3u);
    char value = 0;
    message >> value;
    EXPECT_EQ(value, 'A');
    EXPECT_EQ(message.getData(), bytes({0x34, 0x12, 0x41}));
}

TEST(NetworkMessage, BuiltFromAPacketKeepsItsReadPositionAndCopiesKeepIt) {
    Packet packet;
    packet << 10 << 20;
    int first = 0;
    // This takes the 10, so reading through the message must go on at the 20.
    packet >> first;
    NetworkMessage message(13, packet, 2, -1);
    NetworkMessage copy = message;
    int second = 0;
    copy >> second;
    EXPECT_EQ(second, 20);
    EXPECT_EQ(copy.getCommand(), 13);
    EXPECT_EQ(copy.getReceiverID(), 2);
    EXPECT_EQ(copy.getSenderID(), -1);
    // The original is untouched by reads of its copy.
    int again = 0;
    message >> again;
    EXPECT_EQ(again, 20);
}

TEST(NetworkMessage, ComparesByCommandAloneAndTestsTruthByCommand) {
    Packet payload;
    payload << std::string("text");
    const NetworkMessage ping(ReservedCommand::PING, payload, 3, 4);
    const NetworkMessage bare(ReservedCommand::PING, Packet(), -1, -1);
    // The two messages differ in payload, receiver and sender, and still both equal PING.
    EXPECT_TRUE(ping == ReservedCommand::PING);
    EXPECT_TRUE(bare == ReservedCommand::PING);
    EXPECT_TRUE(ping != ReservedCommand::PONG);
    EXPECT_FALSE(ping != ReservedCommand::PING);
    EXPECT_TRUE(static_cast<bool>(bare));
    // Command 0 with a payload is still the empty message.
    EXPECT_FALSE(static_cast<bool>(NetworkMessage(ReservedCommand::NONE, payload, -1, -1)));
}

TEST(NetworkMessage, PayloadReadsPastTheEndFailAsForAnyPacket) {
    // The payload is the single byte 05, one short of what an unsigned short needs.
    NetworkMessage message(bytes({0x0D, 0x00, 0x05}), -1, 1);
    unsigned short value = 0;
    // Warnings are off just for the read that is meant to fail.
    orvek::core::logger.setPrintWarnings(false);
    message >> value;
    orvek::core::logger.setPrintWarnings(true);
    EXPECT_EQ(value, 0);
    // The cast to Packet asks for the state of the read. The message's own truth depends on the
    // command, and 13 would make it true.
    EXPECT_FALSE(static_cast<void*>(static_cast<Packet&>(message)));
    EXPECT_EQ(message.getCommand(), 13);
    EXPECT_EQ(message.getSenderID(), 1);
}

} // namespace
