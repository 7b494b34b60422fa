// Rates that follow the sender's host as well as the player: a host that
// joins under a new name each time is held to about one player's chat, a
// host whose connections keep flooding is barred for a while, a seat taken
// back keeps its player's count, and Ready toggled as fast as a peer can
// neither spams the others nor keeps the game from starting.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/Version.h"
#include "game/Server/ChatRate.h"
#include "game/Server/Client.h"
#include "game/Server/FloodGuard.h"
#include "game/Server/Lobby.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "tests/game/Server/RawFrameClient.h"
#include "tests/game/Server/SessionTesting.h"

namespace tarsune::testing {
namespace {

using tarsune::server::ChatRate;
using tarsune::server::FloodGuard;

class FloodGuardTest : public SessionTest {
protected:
    void elapse(unsigned int milliseconds) {
        while (milliseconds > 0) {
            const unsigned int step = std::min(milliseconds, 1000u);
            pump(step);
            milliseconds -= step;
        }
    }

    // A client program from the address that sends VERSION and PLAYER_NAME
    // (with the secret, when given) once its connection stands; passes until
    // it is seated or refused. The key of the refusal, empty once seated.
    std::string enter(Peer*& entered, const std::string& from, const std::string& name,
                      const std::string& secret = std::string()) {
        auto peer = std::make_unique<Peer>();
        peer->id = static_cast<unsigned int>(peers.size());
        peer->name = name;
        peers.push_back(std::move(peer));
        Peer& added = *peers.back();
        entered = &added;
        orvek::network::tcp::Client& tcp = network->getTCPClient();
        tcp.connect("127.0.0.1", port, added.id, -1, from, 0);
        bool sent = false;
        EXPECT_TRUE(passUntil([&] {
            if (!sent && tcp.isConnected(added.id)) {
                sendJoin(added.id, name, secret);
                sent = true;
            }
            return added.count(Command::SERVER_INFO) > 0 || added.count(Command::CONTROLLER_ID) > 0;
        }));
        const std::vector<std::string> keys = infos(added);
        if (!keys.empty()) {
            return keys.front();
        }
        return added.count(Command::CONTROLLER_ID) > 0 ? std::string() : std::string("not seated");
    }

    // The peer's server-side client, once seated.
    tarsune::server::Client* clientOf(const Peer& peer) {
        const unsigned short local = network->getTCPClient().getLocalPort(peer.id);
        for (auto& [connection, client] : session->getClients()) {
            if (local != 0 && network->getTCPServer().getRemotePort(connection) == local && client.player >= 0) {
                return &client;
            }
        }
        return nullptr;
    }

    void chat(Peer& peer, unsigned int lines) {
        for (unsigned int i = 0; i < lines; ++i) {
            orvek::core::Packet line;
            line << static_cast<signed char>(-1) << ("line " + std::to_string(i));
            network->getTCPClient().addMessage(Command::CHAT, line, static_cast<int>(peer.id));
        }
        network->getTCPClient().sendMessages();
    }

    // Whether the server has closed the peer's connection.
    bool closed(const Peer& peer) { return !network->getTCPClient().isConnected(peer.id); }

    static std::vector<std::string> infos(const Peer& peer) { return keysOf(peer, Command::SERVER_INFO); }
    static std::vector<std::string> announcements(const Peer& peer) { return keysOf(peer, Command::ANNOUNCEMENT); }
    static std::vector<std::string> keysOf(const Peer& peer, unsigned short command) {
        std::vector<std::string> keys;
        for (NetworkMessage message : peer.inbox) {
            if (message.getCommand() == command) {
                std::string key;
                message >> key;
                keys.push_back(key);
            }
        }
        return keys;
    }

};

// One other host joins under a new name each time and floods the chat: its
// players together get about one player's lines through (no time passes on
// the server's clock, so one burst), its joins beyond their rate are
// refused, and once its connections have flooded a few times it may not join
// for a while. A player of another host joins and chats meanwhile.
TEST_F(FloodGuardTest, ANewNameAtEveryJoinFromOneHostIsHeldToOnePlayersRateAndTheHostIsBarred) {
    startLobby();
    Peer* ana = nullptr;
    ASSERT_EQ(enter(ana, "127.0.0.1", "Ana"), "");
    std::vector<std::string> refusals;
    for (unsigned int round = 0; round < 12 && refusals.size() < 3; ++round) {
        Peer* flooder = nullptr;
        const std::string refusal = enter(flooder, "127.0.0.2", "Stranger " + std::to_string(round));
        if (!refusal.empty()) {
            refusals.push_back(refusal);
            continue;
        }
        chat(*flooder, ChatRate::DROPS_MAX + static_cast<unsigned int>(ChatRate::BURST) + 10);
        ASSERT_TRUE(passUntil([&] { return closed(*flooder); })) << round;
    }
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals.back(), "HostBarred");
    // Lines in flight arrive; no time passes on the server's clock.
    for (unsigned int i = 0; i < 50; ++i) {
        pump(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(ana->count(Command::CHAT), static_cast<std::size_t>(ChatRate::BURST));

    // Another host is not barred.
    Peer* cy = nullptr;
    ASSERT_EQ(enter(cy, "127.0.0.3", "Cy"), "");
    const std::size_t seen = ana->count(Command::CHAT);
    chat(*cy, 1);
    EXPECT_TRUE(passUntil([&] { return ana->count(Command::CHAT) == seen + 1; }));

    // The bar ends after its while.
    Peer* barred = nullptr;
    EXPECT_EQ(enter(barred, "127.0.0.2", "Later"), "HostBarred");
    elapse(FloodGuard::BAR_MILLISECONDS);
    Peer* later = nullptr;
    EXPECT_EQ(enter(later, "127.0.0.2", "Later"), "");
}

// Joins of one other host beyond their rate are refused, however each is
// named; a second later than the rate allows the host joins again.
TEST_F(FloodGuardTest, AnotherHostsJoinsAreHeldToTheirRate) {
    startLobby();
    const auto burst = static_cast<unsigned int>(FloodGuard::JOIN_BURST);
    for (unsigned int i = 0; i < burst; ++i) {
        Peer* peer = nullptr;
        ASSERT_EQ(enter(peer, "127.0.0.2", "Guest " + std::to_string(i)), "") << i;
        network->getTCPClient().disconnect(static_cast<int>(peer->id));
        ASSERT_TRUE(passUntil([&] { return session->getJoinedClients().empty(); }));
    }
    Peer* beyond = nullptr;
    EXPECT_EQ(enter(beyond, "127.0.0.2", "Guest beyond"), "JoinTooFast");
    // The players of this computer are held by player alone.
    Peer* local = nullptr;
    EXPECT_EQ(enter(local, "127.0.0.1", "Local"), "");
    elapse(static_cast<unsigned int>(1000.0 / FloodGuard::JOINS_PER_SECOND));
    Peer* again = nullptr;
    EXPECT_EQ(enter(again, "127.0.0.2", "Guest again"), "");
}

// A seat taken back with its secret under a new name keeps its player's
// count: the line burst it had spent stays spent.
TEST_F(FloodGuardTest, ASeatTakenBackUnderANewNameKeepsItsPlayersChatCount) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    Peer& ada = join("Ada", 0, true);
    Peer& bob = join("Bob", 1);
    const std::string secret = secretOf(bob);
    chat(bob, static_cast<unsigned int>(ChatRate::BURST));
    ASSERT_TRUE(passUntil([&] { return ada.count(Command::CHAT) == static_cast<std::size_t>(ChatRate::BURST); }));
    network->getTCPClient().disconnect(static_cast<int>(bob.id));
    ASSERT_TRUE(passUntil([&] { return player(1).isAIControlled() && !player(1).isHumanControlled(); }));
    Peer* back = nullptr;
    ASSERT_EQ(enter(back, "127.0.0.1", "Robert", secret), "");
    ASSERT_NE(clientOf(*back), nullptr);
    EXPECT_EQ(clientOf(*back)->player, 1);
    chat(*back, 3);
    for (unsigned int i = 0; i < 50; ++i) {
        pump(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ada.count(Command::CHAT), static_cast<std::size_t>(ChatRate::BURST)) << "no new burst";
    EXPECT_TRUE(passUntil([&] {
        const auto told = announcements(*back);
        return std::find(told.begin(), told.end(), "ChatTooFast") != told.end();
    }));
}

// A seated player toggles Ready as fast as the peer can: the others see a
// few countdown lines at most, the toggler is closed, and the game starts
// with those who are ready.
TEST_F(FloodGuardTest, ReadyToggledAsFastAsAPeerCanNeitherSpamsNorKeepsTheGameFromStarting) {
    startLobby();
    Peer* ana = nullptr;
    ASSERT_EQ(enter(ana, "127.0.0.1", "Ana"), "");
    Peer* ben = nullptr;
    ASSERT_EQ(enter(ben, "127.0.0.1", "Ben"), "");
    orvek::core::Packet computer;
    computer << static_cast<signed char>(2) << static_cast<unsigned char>(4);
    network->getTCPClient().addMessage(Command::SET_PLAYER_SLOT, computer, static_cast<int>(ana->id));
    network->getTCPClient().addMessage(Command::READY, orvek::core::Packet(), static_cast<int>(ana->id));
    network->getTCPClient().sendMessages();
    ASSERT_TRUE(passUntil([&] { return player(2).isAIControlled() && player(0).isReady(); }));
    // A toggle, then a pass of the server's loop, as fast as they go.
    const unsigned int toggles =
        2 * (FloodGuard::CHANGE_DROPS_MAX + static_cast<unsigned int>(FloodGuard::CHANGE_BURST));
    for (unsigned int i = 0; i < toggles && !closed(*ben); ++i) {
        network->getTCPClient().addMessage(Command::READY, orvek::core::Packet(), static_cast<int>(ben->id));
        network->getTCPClient().sendMessages();
        pump(0);
    }
    // The closing notice may still be on its way when the close is seen.
    EXPECT_TRUE(passUntil([&] { return closed(*ben) && !infos(*ben).empty(); }));
    const std::vector<std::string> keys = infos(*ben);
    EXPECT_EQ(keys, std::vector<std::string>{"LobbyFlood"});
    ASSERT_TRUE(passUntil([&] { return session->getLobby().isCountingDown(); }));
    std::size_t countdownLines = 0;
    for (const std::string& key : announcements(*ana)) {
        countdownLines += key == "Countdown5" || key == "CountdownStopped" ? 1 : 0;
    }
    EXPECT_LE(countdownLines, static_cast<std::size_t>(FloodGuard::CHANGE_BURST) + 1);
    elapse(tarsune::server::Lobby::COUNTDOWN_MILLISECONDS);
    EXPECT_EQ(session->getPhase(), tarsune::server::Session::Phase::GAME);
}

// A player whose old connection has not been noticed as lost yet (a frozen
// machine, a client killed while its packets were stuck) comes back with
// his seat's secret: he takes the seat at once, in the running game and in
// the lobby, and the old connection is closed and taken as lost. The old
// secret is spent: a join that names it is told the seat is unknown, and
// its client may forget it.
TEST_F(FloodGuardTest, ASeatsSecretTakesTheSeatAtOnceWhileItsOldConnectionStillStands) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "in a running game" : "in the lobby");
        TearDown();
        SetUp();
        Peer* ada = nullptr;
        Peer* bob = nullptr;
        unsigned int seat = 1;
        if (running) {
            createGame({"Ada", "Bob"}, 1);
            startSession();
            ada = &join("Ada", 0, true);
            bob = &join("Bob", 1);
        } else {
            startLobby();
            ASSERT_EQ(enter(ada, "127.0.0.1", "Ada"), "");
            ASSERT_EQ(enter(bob, "127.0.0.2", "Bob"), "");
            ASSERT_NE(clientOf(*bob), nullptr);
            seat = static_cast<unsigned int>(clientOf(*bob)->player);
        }
        const std::string secret = secretOf(*bob);
        ASSERT_EQ(secret.size(), 64u);
        const std::size_t told = ada->count(Command::ANNOUNCEMENT);
        // The old connection still stands; Bob's new client calls from
        // another address.
        Peer* back = nullptr;
        ASSERT_EQ(enter(back, "127.0.0.3", "Bob", secret), "");
        ASSERT_NE(clientOf(*back), nullptr);
        EXPECT_EQ(clientOf(*back)->player, static_cast<int>(seat));
        EXPECT_TRUE(player(seat).isHumanControlled());
        EXPECT_FALSE(player(seat).isAIControlled());
        EXPECT_EQ(player(seat).getName(), "Bob");
        EXPECT_TRUE(passUntil([&] { return closed(*bob); })) << "the old connection is closed";
        const std::string renewed = secretOf(*back);
        EXPECT_EQ(renewed.size(), 64u);
        EXPECT_NE(renewed, secret);
        if (running) {
            // Ada is told that Bob left and is back, as at his deadline.
            ASSERT_TRUE(passUntil([&] { return ada->count(Command::ANNOUNCEMENT) >= told + 2; }));
            const std::vector<std::string> keys = announcements(*ada);
            EXPECT_EQ(keys[keys.size() - 2], "PlayerLeftGame");
            EXPECT_EQ(keys.back(), "PlayerReturned");
        }
        // Every seat is taken: the spent secret names none.
        if (running) {
            Peer* stale = nullptr;
            EXPECT_EQ(enter(stale, "127.0.0.4", "Bob", secret), "SeatUnknown");
            Peer* stranger = nullptr;
            EXPECT_EQ(enter(stranger, "127.0.0.4", "Cid"), "ServerFull");
            EXPECT_EQ(clientOf(*back)->player, static_cast<int>(seat));
        }
    }
}

// The secret of a seat is the player's, wherever he calls from: a stranger
// on his address who floods it with joins until it is barred bars the
// stranger's joins, not his; and his take-backs count toward no rate.
TEST_F(FloodGuardTest, AJoinWithItsSeatsSecretIsHeldToNoRateOrBarOfItsHost) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    join("Ada", 0, true);
    join("Bob", 1);
    std::string secret = secretOf(*peers.back());
    network->getTCPClient().disconnect(static_cast<int>(peers.back()->id));
    ASSERT_TRUE(passUntil([&] { return player(1).isAIControlled() && !player(1).isHumanControlled(); }));
    std::string refusal;
    for (unsigned int round = 0; round < 60 && refusal != "HostBarred"; ++round) {
        Peer* stranger = nullptr;
        refusal = enter(stranger, "127.0.0.2", "Stranger " + std::to_string(round));
    }
    ASSERT_EQ(refusal, "HostBarred");
    // More take-backs than the host's burst of joins, each with the secret
    // the last one gave.
    for (unsigned int round = 0; round < static_cast<unsigned int>(FloodGuard::JOIN_BURST) + 2; ++round) {
        Peer* back = nullptr;
        ASSERT_EQ(enter(back, "127.0.0.2", "Bob", secret), "") << round;
        ASSERT_NE(clientOf(*back), nullptr);
        EXPECT_EQ(clientOf(*back)->player, 1);
        secret = secretOf(*back);
        network->getTCPClient().disconnect(static_cast<int>(back->id));
        ASSERT_TRUE(passUntil([&] { return player(1).isAIControlled(); }));
    }
    Peer* stranger = nullptr;
    EXPECT_EQ(enter(stranger, "127.0.0.2", "Stranger"), "HostBarred");
}

// A join whose connection has given its slot up (reported lost) by the
// time the session takes it takes nothing: the seat stays held for the
// secret its player has, and he takes it with the next join.
TEST_F(FloodGuardTest, AJoinWhoseConnectionGaveItsSlotUpFirstTakesNothing) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    join("Ada", 0, true);
    Peer& bob = join("Bob", 1);
    const std::string secret = secretOf(bob);
    network->getTCPClient().disconnect(static_cast<int>(bob.id));
    ASSERT_TRUE(passUntil([&] { return player(1).isAIControlled() && !player(1).isHumanControlled(); }));

    // A connection that has said VERSION; its PLAYER_NAME waits untaken
    // when the connection is reported lost, as a caller's eviction does.
    auto peer = std::make_unique<Peer>();
    peer->id = static_cast<unsigned int>(peers.size());
    peer->name = "Bob";
    peers.push_back(std::move(peer));
    Peer& late = *peers.back();
    orvek::network::tcp::Client& tcp = network->getTCPClient();
    tcp.connect("127.0.0.1", port, late.id, -1, "127.0.0.2", 0);
    ASSERT_TRUE(passUntil([&] { return tcp.isConnected(late.id); }));
    orvek::core::Packet version;
    tarsune::core::Version::VERSION.serialize(version);
    tcp.addMessage(Command::VERSION, version, static_cast<int>(late.id));
    tcp.sendMessages();
    const unsigned short local = tcp.getLocalPort(late.id);
    ASSERT_TRUE(passUntil([&] {
        for (auto& [connection, client] : session->getClients()) {
            if (network->getTCPServer().getRemotePort(connection) == local && client.versionAccepted) {
                late.connection = connection;
                return true;
            }
        }
        return false;
    }));
    orvek::core::Packet name;
    name << std::string("Bob") << secret;
    tcp.addMessage(Command::PLAYER_NAME, name, static_cast<int>(late.id));
    tcp.sendMessages();
    ASSERT_TRUE(tarsune::testing::waitUntil(
        [&] { return network->getTCPServer().countWaitingMessages(late.connection) >= 1; }));
    network->getTCPServer().disconnected(late.connection);
    ASSERT_TRUE(passUntil([&] { return session->getClient(late.connection) == nullptr; }));
    EXPECT_TRUE(player(1).isAIControlled());
    EXPECT_FALSE(player(1).isHumanControlled());
    EXPECT_EQ(late.count(Command::CONTROLLER_ID), 0u);

    Peer* back = nullptr;
    ASSERT_EQ(enter(back, "127.0.0.2", "Bob", secret), "");
    ASSERT_NE(clientOf(*back), nullptr);
    EXPECT_EQ(clientOf(*back)->player, 1);
}

// Another host's bound of connections counts those that have not joined:
// a host with four players seated still calls with four more.
TEST_F(FloodGuardTest, AHostsBoundOfCallersCountsOnlyThoseThatHaveNotJoined) {
    startLobby();
    const unsigned int bound = tarsune::server::Server::CONNECTIONS_PER_ADDRESS;
    for (unsigned int i = 0; i < bound; ++i) {
        Peer* seated = nullptr;
        ASSERT_EQ(enter(seated, "127.0.0.2", "Guest " + std::to_string(i)), "") << i;
    }
    EXPECT_EQ(network->getTCPServer().countUnsettled("127.0.0.2"), 0u);
    std::vector<std::unique_ptr<RawFrameClient>> callers;
    for (unsigned int i = 0; i < bound; ++i) {
        callers.push_back(std::make_unique<RawFrameClient>());
        ASSERT_TRUE(callers.back()->connectFrom("127.0.0.2", port));
    }
    ASSERT_TRUE(passUntil([&] { return network->getTCPServer().countUnsettled("127.0.0.2") == bound; }));
    RawFrameClient beyond;
    ASSERT_TRUE(beyond.connectFrom("127.0.0.2", port));
    EXPECT_TRUE(beyond.waitClosed(std::chrono::seconds(10)));
    for (auto& caller : callers) {
        EXPECT_FALSE(caller->isClosed());
    }
    // As they go, the host's count goes with them.
    callers.clear();
    EXPECT_TRUE(passUntil([&] { return network->getTCPServer().countUnsettled("127.0.0.2") == 0; }));
}

// The players of another host share a rate of lobby changes that grows
// with the players it has seated, and no more: two players of the host
// get each one's burst through; one of them under a new name afterwards
// gets nothing more through, however many players of other hosts sit.
TEST_F(FloodGuardTest, AHostsPlayersShareALobbyChangeRateOfOnePlayersForEachOfThemSeated) {
    startLobby();
    Peer* ana = nullptr;
    ASSERT_EQ(enter(ana, "127.0.0.1", "Ana"), "");
    Peer* bo = nullptr;
    ASSERT_EQ(enter(bo, "127.0.0.2", "Bo"), "");
    Peer* cy = nullptr;
    ASSERT_EQ(enter(cy, "127.0.0.2", "Cy"), "");
    const auto burst = static_cast<unsigned int>(FloodGuard::CHANGE_BURST);
    for (Peer* peer : {bo, cy}) {
        for (unsigned int i = 0; i < burst; ++i) {
            network->getTCPClient().addMessage(Command::READY, orvek::core::Packet(), static_cast<int>(peer->id));
        }
        network->getTCPClient().sendMessages();
    }
    // A line after the changes: once Ana has it, they have been taken.
    const std::size_t seen = ana->count(Command::CHAT);
    chat(*cy, 1);
    ASSERT_TRUE(passUntil([&] { return ana->count(Command::CHAT) == seen + 1; }));
    for (Peer* peer : {bo, cy}) {
        const std::vector<std::string> keys = announcements(*peer);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "LobbyTooFast"), 0) << peer->name;
    }
    ASSERT_NE(clientOf(*bo), nullptr);
    const unsigned int left = clientOf(*bo)->connection;
    network->getTCPClient().disconnect(static_cast<int>(bo->id));
    ASSERT_TRUE(passUntil([&] { return session->getClient(left) == nullptr; }));
    Peer* again = nullptr;
    ASSERT_EQ(enter(again, "127.0.0.2", "Bo the Second"), "");
    network->getTCPClient().addMessage(Command::READY, orvek::core::Packet(), static_cast<int>(again->id));
    network->getTCPClient().sendMessages();
    EXPECT_TRUE(passUntil([&] {
        const std::vector<std::string> keys = announcements(*again);
        return std::count(keys.begin(), keys.end(), "LobbyTooFast") == 1;
    }));
}

// A player closed for flooding the chat in a running game finds his seat
// held while his bar lasts, whatever name he comes back under: the
// computer plays on, and once the bar is over his secret takes the seat.
TEST_F(FloodGuardTest, AChatFloodersSeatStaysHeldWhileHeIsBarred) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    join("Ada", 0, true);
    Peer& bob = join("Bob", 1);
    const std::string secret = secretOf(bob);
    chat(bob, ChatRate::DROPS_MAX + static_cast<unsigned int>(ChatRate::BURST) + 10);
    ASSERT_TRUE(passUntil([&] { return closed(bob); }));
    ASSERT_TRUE(passUntil([&] { return player(1).isAIControlled() && !player(1).isHumanControlled(); }));
    Peer* barred = nullptr;
    EXPECT_EQ(enter(barred, "127.0.0.1", "Robert", secret), "ChatFloodBarred");
    EXPECT_TRUE(player(1).isAIControlled());
    EXPECT_FALSE(player(1).isHumanControlled());
    elapse(ChatRate::BAR_MILLISECONDS);
    Peer* back = nullptr;
    ASSERT_EQ(enter(back, "127.0.0.1", "Robert", secret), "");
    ASSERT_NE(clientOf(*back), nullptr);
    EXPECT_EQ(clientOf(*back)->player, 1);
}

} // namespace
} // namespace tarsune::testing
