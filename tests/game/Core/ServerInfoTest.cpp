#include "game/Core/ServerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include <boost/functional/hash.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"

namespace {

using orvek::core::Packet;
using tarsune::core::ServerInfo;

ServerInfo sample() {
    ServerInfo info;
    info.id = 0x0102;
    info.address = "10.0.0.7";
    info.port = 0x1234;
    info.name = "Game";
    info.host = "Ann";
    info.flag = true;
    info.players = {"Ann", "Bob"};
    info.factions = {"Red", ""};
    info.maxPlayers = 8;
    return info;
}

void expectSameFields(const ServerInfo& a, const ServerInfo& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.host, b.host);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.players, b.players);
    EXPECT_EQ(a.factions, b.factions);
    EXPECT_EQ(a.maxPlayers, b.maxPlayers);
}

TEST(ServerInfoTest, DefaultDescriptionIsThirteenBytes) {
    const ServerInfo info;
    Packet packet;
    info.serialize(packet);
    EXPECT_EQ(packet.getData(), std::string("\xFF\xFF\0\0\0\0\0\0\0\0\0\0\0", 13));
    ServerInfo read = sample();
    read.deserialize(packet);
    expectSameFields(read, info);
}

TEST(ServerInfoTest, WireOrderDiffersFromDeclarationOrder) {
    Packet packet;
    sample().serialize(packet);
    const std::string expected("\x02\x01" "10.0.0.7\0" "\x34\x12" "Game\0" "Ann\0" "\x01"
                               "\x02\x00" "Ann\0" "Bob\0"
                               "\x02\x00" "Red\0" "\0"
                               "\x08",
                               2 + 9 + 2 + 5 + 4 + 1 + 2 + 8 + 2 + 5 + 1);
    EXPECT_EQ(packet.getData(), expected);

    ServerInfo read;
    read.deserialize(packet);
    expectSameFields(read, sample());
    EXPECT_EQ(read.factions[1], "");
}

TEST(ServerInfoTest, EqualityAndHashByIdOrderingByName) {
    ServerInfo a = sample();
    ServerInfo b = sample();
    b.name = "Other";
    b.address = "elsewhere";
    EXPECT_TRUE(a == b);
    EXPECT_EQ(hash_value(a), hash_value(b));
    EXPECT_EQ(boost::hash<ServerInfo>()(a), hash_value(a));

    ServerInfo c = sample();
    c.id = 7;
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a < c);
    EXPECT_FALSE(c < a);
    std::multiset<ServerInfo> list{a, c};
    EXPECT_EQ(list.size(), 2u);

    ServerInfo zero;
    zero.id = 0;
    EXPECT_EQ(hash_value(zero), 0x9E3779B9u);
    ServerInfo top;
    EXPECT_EQ(hash_value(top), 0x9E3779B9u + 65535u);
}

TEST(ServerInfoTest, OrderingIsByteWise) {
    const struct {
        std::string left;
        std::string right;
    } less[] = {
        {"Zebra", "apple"},
        {"Game", "Game 2"},
        {"", "a"},
        {"z", "\xC3\xA9"},  // Bytes above 0x7F sort after ASCII.
    };
    for (const auto& c : less) {
        ServerInfo left;
        left.name = c.left;
        ServerInfo right;
        right.name = c.right;
        EXPECT_TRUE(left < right) << c.left << " < " << c.right;
        EXPECT_FALSE(right < left) << c.right << " < " << c.left;
    }
}

TEST(ServerInfoTest, GameListReadUntilPacketEnds) {
    Packet empty;
    EXPECT_FALSE(empty);

    // Four descriptions; the payload is cut inside the third, after its id,
    // address, port and three bytes of its name.
    std::string payload;
    std::size_t cutAt = 0;
    for (unsigned short id = 1; id <= 4; ++id) {
        ServerInfo info = sample();
        info.id = id;
        info.name = "Game " + std::to_string(id);
        Packet one;
        info.serialize(one);
        if (id == 3) {
            cutAt = payload.size() + 2 + 9 + 2 + 3;
        }
        payload += one.getData();
    }
    Packet cut(payload.substr(0, cutAt));
    std::multiset<ServerInfo> list;
    while (cut) {
        ServerInfo info;
        info.deserialize(cut);
        list.insert(info);
    }
    ASSERT_EQ(list.size(), 3u);
    auto third = std::find_if(list.begin(), list.end(), [](const ServerInfo& i) { return i.id == 3; });
    ASSERT_NE(third, list.end());
    EXPECT_EQ(third->address, "10.0.0.7");
    EXPECT_EQ(third->port, 0x1234);
    EXPECT_EQ(third->name, "");
    EXPECT_TRUE(third->players.empty());
}

TEST(ServerInfoTest, TooManyPlayersWritesNothing) {
    ServerInfo info;
    info.players.assign(65536, "p");
    Packet packet;
    packet << static_cast<unsigned char>(9);
    try {
        info.serialize(packet);
        FAIL() << "no exception";
    } catch (const orvek::core::Exception& exception) {
        const std::string text = exception.what();
        EXPECT_NE(text.find(": Error: Vector contains too many elements."), std::string::npos) << text;
    }
    EXPECT_EQ(packet.getData(), std::string(1, '\x09'));

    info.players.assign(65535, "");
    info.serialize(packet);
    EXPECT_EQ(packet.getData().size(), 1u + 13u + 65535u);
}

} // namespace

namespace {

// The browser's reader keeps what a game can hold: the first players and
// factions, texts cut to their fields' lengths on whole characters, and
// reads past the rest to the next description.
TEST(ServerInfoTest, TheBoundedReaderKeepsWhatAGameHolds) {
    struct Case {
        const char* name;
        std::function<void(ServerInfo&)> change;
        std::function<void(ServerInfo&)> expected;
        bool cut;
    };
    const std::string twoByte = "\xc3\xa4";
    const Case cases[] = {
        {"within the bounds", [](ServerInfo&) {}, [](ServerInfo&) {}, false},
        {"65,535 players",
         [](ServerInfo& info) { info.players.assign(65535, "p"); },
         [](ServerInfo& info) { info.players.assign(ServerInfo::PLAYERS_MAX, "p"); }, true},
        {"a faction name of megabytes",
         [](ServerInfo& info) { info.factions[0] = std::string(4u << 20, 'f'); },
         [](ServerInfo& info) { info.factions[0] = std::string(ServerInfo::TEXT_LENGTH_MAX, 'f'); }, true},
        {"a name cut inside a character",
         [&](ServerInfo& info) {
             info.name = "a";
             for (int i = 0; i < 40; ++i) {
                 info.name += twoByte;
             }
         },
         [&](ServerInfo& info) {
             info.name = "a";
             for (std::size_t i = 0; i < ServerInfo::NAME_LENGTH_MAX / 2 - 1; ++i) {
                 info.name += twoByte;
             }
         },
         true},
        {"a host and an address too long",
         [](ServerInfo& info) {
             info.host = std::string(100, 'h');
             info.address = std::string(100, 'a');
         },
         [](ServerInfo& info) {
             info.host = std::string(ServerInfo::TEXT_LENGTH_MAX, 'h');
             info.address = std::string(ServerInfo::TEXT_LENGTH_MAX, 'a');
         },
         true},
        {"a most of 255 players", [](ServerInfo& info) { info.maxPlayers = 255; },
         [](ServerInfo& info) { info.maxPlayers = ServerInfo::PLAYERS_MAX; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerInfo sent = sample();
        c.change(sent);
        Packet packet;
        sent.serialize(packet);
        sample().serialize(packet);
        ServerInfo read;
        EXPECT_EQ(read.deserializeBounded(packet), c.cut);
        ServerInfo expected = sample();
        c.change(expected);
        c.expected(expected);
        expectSameFields(read, expected);
        // The next description reads whole after it.
        ServerInfo next;
        EXPECT_FALSE(next.deserializeBounded(packet));
        EXPECT_TRUE(packet.isGood());
        expectSameFields(next, sample());
    }
}

} // namespace
