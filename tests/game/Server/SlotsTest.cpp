// The connection slots of a game server whose every slot other hosts keep
// filled with connections that never join: a player who joins at once is
// seated, in the lobby and when taking a seat back in a running game.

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
#include "game/Server/Client.h"
#include "game/Server/Lobby.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "tests/game/Server/RawFrameClient.h"
#include "tests/game/Server/SessionTesting.h"

namespace tarsune::testing {
namespace {

// Hosts 127.0.0.2 to 127.0.0.17, each calling with as many connections as
// it may hold; a connection the server closes calls again at once.
class IdleHosts {
public:
    static constexpr unsigned int HOSTS = 16;

    explicit IdleHosts(unsigned short port) : port(port) {
        for (unsigned int i = 0; i < HOSTS * tarsune::server::Server::CONNECTIONS_PER_ADDRESS; ++i) {
            callers.push_back(call(i));
        }
    }

    // Every connection the server has closed calls again.
    void refill() {
        for (std::size_t i = 0; i < callers.size(); ++i) {
            if (callers[i]->isClosed()) {
                callers[i] = call(i);
                ++calls;
            }
        }
    }

    static std::string hostOf(std::size_t i) { return "127.0.0." + std::to_string(2 + i % HOSTS); }

    // Calls made again after a close.
    unsigned int calls = 0;

private:
    std::unique_ptr<RawFrameClient> call(std::size_t i) const {
        auto caller = std::make_unique<RawFrameClient>();
        caller->connectFrom(hostOf(i), port);
        return caller;
    }

    unsigned short port;
    std::vector<std::unique_ptr<RawFrameClient>> callers;
};

class SlotsTest : public SessionTest {
protected:
    // Passes of the server's loop in which no time passes, the idle hosts
    // calling again between them, until the condition holds; false after a
    // generous while.
    template <typename Condition>
    bool passAmidst(IdleHosts& idle, Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return condition();
            }
            pump(0);
            idle.refill();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Every slot is held: the idle hosts have called again after closes.
    void fill(IdleHosts& idle) {
        ASSERT_TRUE(passAmidst(idle, [&] {
            return session->getClients().size() == tarsune::server::Server::CONNECTIONS_MAX && idle.calls >= 16;
        }));
    }

    // A client program from another host that sends VERSION and PLAYER_NAME
    // (with the secret, when given) as soon as its connection stands; the
    // key of its refusal, empty once it was seated.
    std::string joinAmidst(IdleHosts& idle, Peer*& joined, const std::string& name, const std::string& secret) {
        auto peer = std::make_unique<Peer>();
        peer->id = static_cast<unsigned int>(peers.size());
        peer->name = name;
        peers.push_back(std::move(peer));
        Peer& added = *peers.back();
        joined = &added;
        orvek::network::tcp::Client& tcp = network->getTCPClient();
        tcp.connect("127.0.0.1", port, added.id, -1, "127.0.0.18", 0);
        bool sent = false;
        const auto seatedOrRefused = [&] {
            if (!sent && tcp.isConnected(added.id)) {
                sendJoin(added.id, name, secret);
                sent = true;
            }
            return added.count(Command::SERVER_INFO) > 0 || added.count(Command::CONTROLLER_ID) > 0;
        };
        EXPECT_TRUE(passAmidst(idle, seatedOrRefused)) << "neither seated nor refused";
        for (NetworkMessage message : added.inbox) {
            if (message.getCommand() == Command::SERVER_INFO) {
                std::string key;
                message >> key;
                return key;
            }
        }
        return added.count(Command::CONTROLLER_ID) > 0 ? std::string() : std::string("not seated");
    }

    // The seated peer's client on the server, which must not have been
    // closed since.
    const tarsune::server::Client* seated(const Peer& peer) {
        for (auto& [connection, client] : session->getClients()) {
            if (client.name == peer.name && client.player >= 0) {
                return &client;
            }
        }
        return nullptr;
    }
};

TEST_F(SlotsTest, IdleCallersOfSixteenHostsKeepNoJoinerOfTheLobbyOut) {
    startSession();
    session->setPhase(tarsune::server::Session::Phase::LOBBY);
    session->getLobby().reset();
    IdleHosts idle(port);
    fill(idle);
    for (const char* name : {"Ana", "Ben"}) {
        Peer* joiner = nullptr;
        EXPECT_EQ(joinAmidst(idle, joiner, name, ""), "") << name;
        ASSERT_NE(joiner, nullptr);
        const tarsune::server::Client* client = seated(*joiner);
        ASSERT_NE(client, nullptr) << name;
        EXPECT_TRUE(player(static_cast<unsigned int>(client->player)).isHumanControlled());
    }
    // The hosts kept calling all along, and the players are still seated.
    const unsigned int calls = idle.calls;
    EXPECT_TRUE(passAmidst(idle, [&] { return idle.calls >= calls + 16; }));
    for (const char* name : {"Ana", "Ben"}) {
        Peer peer;
        peer.name = name;
        EXPECT_NE(seated(peer), nullptr) << name;
    }
}

TEST_F(SlotsTest, IdleCallersOfSixteenHostsKeepNoPlayerFromTakingHisSeatBack) {
    createGame({"Ada", "Bob"}, 1);
    startSession();
    Peer& ada = join("Ada", 0, true);
    Peer& bob = join("Bob", 1);
    const std::string secret = secretOf(bob);
    ASSERT_EQ(secret.size(), 64u);
    network->getTCPClient().disconnect(static_cast<int>(bob.id));
    ASSERT_TRUE(pumpUntil([&] { return player(1).isAIControlled() && !player(1).isHumanControlled(); }));

    settle();
    const std::size_t told = ada.count(Command::ANNOUNCEMENT);
    IdleHosts idle(port);
    fill(idle);
    Peer* back = nullptr;
    ASSERT_EQ(joinAmidst(idle, back, "Bob", secret), "");
    ASSERT_NE(back, nullptr);
    const tarsune::server::Client* client = seated(*back);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->player, 1);
    EXPECT_TRUE(player(1).isHumanControlled());
    EXPECT_FALSE(player(1).isAIControlled());
    // Ada is told that Bob is back.
    EXPECT_TRUE(passAmidst(idle, [&] { return ada.count(Command::ANNOUNCEMENT) == told + 1; }));
    EXPECT_NE(seated(ada), nullptr);
}

} // namespace
} // namespace tarsune::testing
