// Join time of a well-behaved client to a game server session on 127.0.0.1,
// idle and while a hostile peer attacks it, in the same run: the session runs
// its main loop (a pass every 10 ms taking every waiting message, as the game
// server program does) on a thread of its own, the attacker writes raw frames
// from another, and each iteration is one join: connect, VERSION, PLAYER_NAME,
// until the WORLD has arrived.
// The ratio of an attack's time to the idle time is what counts (goal: < 2).
//
// Attacks: 0 none; 1 a chat flood followed by 4 MB frames; 2 callers that
// reset their sockets; 3 a second batch while the first is handed out;
// 4 a flood of command-0 frames; 5 a batch that never ends; 6 a client that
// stops reading and floods; 7 fourteen callers that never join.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/Version.h"
#include "game/Server/Data.h"
#include "game/Server/Lobby.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "game/World/World.h"
#include "tests/game/Server/HostileAttacks.h"
#include "tests/game/Server/RawFrameClient.h"

namespace {

using namespace std::chrono_literals;
using orvek::network::ReservedCommand;
using tarsune::core::Command;
using tarsune::testing::RawFrameClient;

// The session and its main loop on a thread of its own.
class RunningServer {
public:
    RunningServer() : language("language"), world(language, true, 1) {
        orvek::core::logger.setPrintDebug(false);
        orvek::core::logger.setPrintInfo(false);
        orvek::core::logger.setPrintWarnings(false);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        tarsune::server::Data data(language, world);
        data.load(tarsune::benchmarking::repositoryData());
        // As the game server program: every waiting message in each pass.
        network.setMaxRunTime(0);
        network.getTCPServer().listen("127.0.0.1", 0, tarsune::server::Server::CONNECTIONS_MAX);
        port = network.getTCPServer().getLocalPort();
        session = std::make_unique<tarsune::server::Session>(world, network.getTCPServer(),
                                                             tarsune::server::Session::Options());
        session->getLobby().reset();
        loop = std::thread([this] {
            while (!stopped.load()) {
                network.resetRunTime();
                session->update(10);
                std::this_thread::sleep_for(10ms);
            }
        });
    }
    ~RunningServer() {
        stopped.store(true);
        loop.join();
        session.reset();
    }

    unsigned short port = 0;

private:
    orvek::core::LanguageManager language;
    tarsune::world::World world;
    orvek::network::Network network;
    std::unique_ptr<tarsune::server::Session> session;
    std::atomic<bool> stopped{false};
    std::thread loop;
};

RunningServer& server() {
    static RunningServer running;
    return running;
}

// Callers that never join hold all slots but two (one for the joiner, one
// for the slot its last join leaves while the server has not yet seen it
// go) until the server closes them.
void idleCallers(const tarsune::testing::AttackTarget& target, tarsune::testing::AttackState& state) {
    std::vector<std::unique_ptr<RawFrameClient>> idle;
    for (unsigned int i = 0; i + 2 < tarsune::server::Server::CONNECTIONS_MAX; ++i) {
        idle.push_back(std::make_unique<RawFrameClient>());
        idle.back()->connect(target.port);
        idle.back()->write(RawFrameClient::frame(ReservedCommand::PING));
    }
    for (auto& caller : idle) {
        state.awaitClose(*caller, std::chrono::milliseconds(tarsune::server::Session::JOIN_TIME_MAX + 2000));
    }
}

void nothing(const tarsune::testing::AttackTarget&, tarsune::testing::AttackState& state) {
    const auto end = std::chrono::steady_clock::now() + 100ms;
    while (!state.stopped.load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(5ms);
    }
}

namespace attacks = tarsune::testing::attacks;

// By the benchmark's argument.
const tarsune::testing::AttackBody ATTACKS[] = {
    nothing,
    attacks::floodThenHugeFrames,
    attacks::resetCallers,
    attacks::unannounced(attacks::secondBatch),
    attacks::commandZeroFlood,
    attacks::batchThatNeverEnds,
    attacks::stopsReadingAndFloods,
    idleCallers,
};

tarsune::testing::AttackTarget gameServer(unsigned short port) {
    tarsune::testing::AttackTarget target;
    target.port = port;
    target.greeting = RawFrameClient::version() + RawFrameClient::name("Attacker");
    orvek::core::Packet line;
    line << static_cast<signed char>(-1) << std::string("spam");
    target.request = Command::CHAT;
    target.requestPayload = line.getData();
    return target;
}

// A client that joins over and over.
class Joiner {
public:
    Joiner() { network.setMaxRunTime(0); }

    bool join(unsigned short port) {
        auto& tcp = network.getTCPClient();
        tcp.connect("127.0.0.1", port, 0, -1);
        bool sent = false;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            while (orvek::network::NetworkMessage message = tcp.getMessage(0)) {
                if (message == ReservedCommand::CONNECTED && !sent) {
                    orvek::core::Packet version;
                    tarsune::core::Version::VERSION.serialize(version);
                    tcp.addMessage(Command::VERSION, version, 0);
                    orvek::core::Packet name;
                    name << std::string("Joiner");
                    tcp.addMessage(Command::PLAYER_NAME, name, 0);
                    tcp.sendMessages();
                    sent = true;
                } else if (message == Command::WORLD) {
                    tcp.disconnect(0);
                    return true;
                } else if (message == ReservedCommand::DISCONNECTED) {
                    tcp.disconnect(0);
                    return false;
                }
            }
            std::this_thread::sleep_for(1ms);
        }
        tcp.disconnect(0);
        return false;
    }

private:
    orvek::network::Network network;
};

void BM_JoinUnderAttack(benchmark::State& state) {
    RunningServer& running = server();
    tarsune::testing::AttackState attackState;
    const tarsune::testing::AttackBody& body = ATTACKS[state.range(0)];
    const tarsune::testing::AttackTarget target = gameServer(running.port);
    // Rounds of the attack until the benchmark ends.
    std::thread attack([&] {
        while (!attackState.stopped.load()) {
            body(target, attackState);
        }
    });
    // The attack under way before the first join.
    std::this_thread::sleep_for(500ms);
    Joiner joiner;
    int failed = 0;
    for (auto _ : state) {
        if (!joiner.join(running.port)) {
            ++failed;
        }
    }
    attackState.stopped.store(true);
    attack.join();
    state.counters["failedJoins"] = failed;
    // The server forgets the joiner before the next benchmark starts.
    std::this_thread::sleep_for(200ms);
}

BENCHMARK(BM_JoinUnderAttack)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseRealTime();

} // namespace
