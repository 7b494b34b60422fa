#include "game/MasterServer/GameList.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/Core/ServerInfo.h"

namespace {

using orvek::core::Packet;
using tarsune::core::ServerInfo;
using tarsune::masterserver::GameList;

ServerInfo game(const std::string& name, unsigned short port = 7000) {
    ServerInfo info;
    info.name = name;
    info.host = "Ada";
    info.port = port;
    info.players = {"Ada", "Bo"};
    info.factions = {"Concord", ""};
    info.maxPlayers = 6;
    return info;
}

Packet bytesOf(const ServerInfo& info) {
    Packet packet;
    info.serialize(packet);
    return packet;
}

// The list as the game browser reads a GAME_LIST answer.
std::multiset<ServerInfo> browse(const GameList& list) {
    Packet packet;
    list.serialize(packet);
    std::multiset<ServerInfo> games;
    while (packet) {
        ServerInfo info;
        info.deserialize(packet);
        games.insert(info);
    }
    return games;
}

class QuietWarnings {
public:
    QuietWarnings() : warnings(orvek::core::logger.isPrintWarnings()) { orvek::core::logger.setPrintWarnings(false); }
    ~QuietWarnings() { orvek::core::logger.setPrintWarnings(warnings); }

private:
    bool warnings;
};

TEST(GameListTest, ReadsOneWellFormedDescription) {
    ServerInfo claimed = game("My Game 2");
    claimed.id = 17;
    claimed.address = "10.0.0.1";
    Packet payload = bytesOf(claimed);
    ServerInfo read;
    EXPECT_EQ(GameList::read(payload, read), "");
    EXPECT_EQ(read.name, "My Game 2");
    EXPECT_EQ(read.players, claimed.players);
    EXPECT_EQ(read.factions, claimed.factions);
    EXPECT_EQ(read.maxPlayers, 6);
    EXPECT_EQ(read.port, 7000);
}

TEST(GameListTest, RefusesMalformedAndOversizedDescriptions) {
    QuietWarnings quiet;
    struct Case {
        const char* what;
        std::function<Packet()> payload;
        std::string reason;
    };
    const auto changed = [](const std::function<void(ServerInfo&)>& change) {
        return [change] {
            ServerInfo info = game("Game");
            change(info);
            return bytesOf(info);
        };
    };
    const std::vector<Case> cases = {
        {"cut short",
         [] {
             Packet whole = bytesOf(game("Game"));
             return Packet(whole.getData().substr(0, whole.getData().size() - 3));
         },
         "the description is cut short."},
        {"two descriptions",
         [] {
             Packet packet = bytesOf(game("Game"));
             game("Other").serialize(packet);
             return packet;
         },
         "bytes follow the description."},
        {"trailing byte",
         [] {
             Packet packet = bytesOf(game("Game"));
             packet << static_cast<unsigned char>(0);
             return packet;
         },
         "bytes follow the description."},
        {"longer than the payload bound",
         changed([](ServerInfo& info) { info.address = std::string(GameList::PAYLOAD_MAX, 'a'); }),
         "the description is longer than 4096 bytes."},
        {"empty name", changed([](ServerInfo& info) { info.name.clear(); }),
         "the game name is not 1 to 32 letters, digits or blanks."},
        {"name of 33 characters", changed([](ServerInfo& info) { info.name = std::string(33, 'a'); }),
         "the game name is not 1 to 32 letters, digits or blanks."},
        {"name with a newline", changed([](ServerInfo& info) { info.name = "Game\nTwo"; }),
         "the game name is not 1 to 32 letters, digits or blanks."},
        {"name beginning with a blank", changed([](ServerInfo& info) { info.name = " Game"; }),
         "the game name is not 1 to 32 letters, digits or blanks."},
        {"host with a control character", changed([](ServerInfo& info) { info.host = "A\x1b[2Jda"; }),
         "the host is longer than 64 bytes or holds control characters."},
        {"host of 65 bytes", changed([](ServerInfo& info) { info.host = std::string(65, 'h'); }),
         "the host is longer than 64 bytes or holds control characters."},
        {"port 0", changed([](ServerInfo& info) { info.port = 0; }), "the port is 0."},
        {"17 players",
         changed([](ServerInfo& info) {
             info.players.assign(17, "P");
             info.factions.clear();
             info.maxPlayers = 16;
         }),
         "more than 16 players."},
        {"more factions than players",
         changed([](ServerInfo& info) { info.factions = {"Concord", "", "Verdant"}; }), "more factions than players."},
        {"fewer places than players", changed([](ServerInfo& info) { info.maxPlayers = 1; }),
         "the most players is below the players or above 16."},
        {"places above 16", changed([](ServerInfo& info) { info.maxPlayers = 17; }),
         "the most players is below the players or above 16."},
        {"player name of 65 bytes", changed([](ServerInfo& info) { info.players[1] = std::string(65, 'p'); }),
         "a player or faction name is longer than 64 bytes or holds control characters."},
        {"faction with a tab", changed([](ServerInfo& info) { info.factions[0] = "Con\tcord"; }),
         "a player or faction name is longer than 64 bytes or holds control characters."},
    };
    for (const Case& c : cases) {
        Packet payload = c.payload();
        ServerInfo read = game("Untouched");
        EXPECT_EQ(GameList::read(payload, read), c.reason) << c.what;
        EXPECT_EQ(read.name, "Untouched") << c.what << ": a refused description is not handed out";
    }
}

TEST(GameListTest, ShorterFactionListsAndBoundaryValuesAreTaken) {
    for (const auto& change : std::vector<std::function<void(ServerInfo&)>>{
             [](ServerInfo& info) { info.factions.clear(); },
             [](ServerInfo& info) { info.name = std::string(32, 'z'); },
             [](ServerInfo& info) {
                 info.players.assign(16, std::string(64, 'p'));
                 info.factions.assign(16, std::string(64, 'f'));
                 info.maxPlayers = 16;
             },
             [](ServerInfo& info) {
                 info.players.clear();
                 info.factions.clear();
                 info.maxPlayers = 0;
             }}) {
        ServerInfo info = game("Game");
        change(info);
        Packet payload = bytesOf(info);
        ServerInfo read;
        EXPECT_EQ(GameList::read(payload, read), "") << info.name << " " << info.players.size();
    }
}

TEST(GameListTest, TheListFillsInIDAndAddressAndKeepsOneEntryPerConnection) {
    GameList list(2);
    ServerInfo claimed = game("Alpha");
    claimed.id = 3;
    claimed.address = "203.0.113.9";
    claimed.flag = true;
    ASSERT_TRUE(list.set(4, "127.0.0.1", claimed));
    const ServerInfo* entry = list.find(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, 4) << "the ID is the connection, the relay index of the game server";
    EXPECT_EQ(entry->address, "127.0.0.1") << "the address is the connection's, not the claimed one";
    EXPECT_FALSE(entry->flag);

    // The same connection refreshes its entry.
    ASSERT_TRUE(list.set(4, "127.0.0.1", game("Alpha Renamed", 7001)));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.find(4)->name, "Alpha Renamed");
    EXPECT_EQ(list.find(4)->port, 7001);

    ASSERT_TRUE(list.set(9, "127.0.0.2", game("Beta")));
    EXPECT_FALSE(list.set(10, "127.0.0.3", game("Gamma"))) << "a full list takes no new entry";
    EXPECT_EQ(list.find(10), nullptr);
    EXPECT_TRUE(list.set(9, "127.0.0.2", game("Beta Two"))) << "a full list still refreshes an entry it has";

    EXPECT_TRUE(list.remove(4));
    EXPECT_FALSE(list.remove(4));
    EXPECT_TRUE(list.set(10, "127.0.0.3", game("Gamma")));
}

TEST(GameListTest, TheAnswerIsARunOfDescriptionsTheBrowserReadsBack) {
    GameList list;
    EXPECT_TRUE(browse(list).empty());
    Packet empty;
    list.serialize(empty);
    EXPECT_TRUE(empty.getData().empty()) << "no count before the descriptions";

    list.set(2, "127.0.0.1", game("Zeta"));
    list.set(0, "127.0.0.1", game("alpha"));
    list.set(1, "127.0.0.2", game("Zeta", 7002));
    const std::multiset<ServerInfo> games = browse(list);
    ASSERT_EQ(games.size(), 3u) << "equal names are all kept";
    std::vector<std::string> names;
    std::set<unsigned short> ids;
    for (const ServerInfo& info : games) {
        names.push_back(info.name);
        ids.insert(info.id);
        EXPECT_EQ(info.players, (std::vector<std::string>{"Ada", "Bo"}));
        EXPECT_EQ(info.factions, (std::vector<std::string>{"Concord", ""}));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Zeta", "alpha"}));
    EXPECT_EQ(ids, (std::set<unsigned short>{0, 1, 2}));
}

} // namespace
