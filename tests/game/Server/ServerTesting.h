#pragma once

// The end-to-end harness of the game server's tests: the real
// Binaries/TarsuneServer started with a process table of its own and a fresh
// HOME, and test clients that speak to it over the engine's TCP client as the
// client program does (VERSION and PLAYER_NAME first, then commands with
// their payloads), each with an optional mirror world built only from what
// the server sent.

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "game/Core/Command.h"
#include "game/Core/Data.h"
#include "game/Core/ProcessControl.h"
#include "game/Core/Version.h"
#include "game/Server/Data.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "tests/engine/Network/FreePort.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Core/ProcessTableTesting.h"

namespace tarsune::testing {

using Milliseconds = std::chrono::milliseconds;

// How long a test waits for an answer of the server before it fails.
inline constexpr Milliseconds ANSWER_TIMEOUT{60000};

// A client world fed only with the server's stream: the whole world
// (WORLD), the records (RECORDS), the controlled player (CONTROLLER_ID) and
// the turn's start, as the client program's lobby and world screen apply them.
class Mirror {
public:
    Mirror() : language("language"), world(language, false, 1), data(language, world) {
        data.load(tarsune::core::Data::DIRECTORY);
    }
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    tarsune::world::World& getWorld() { return world; }

    // Applies one message of the server; false (with the reason in error)
    // when its stream could not be read.
    bool apply(orvek::network::NetworkMessage& message) {
        using tarsune::core::Command;
        orvek::core::Packet payload(message.getPayload());
        try {
            switch (message.getCommand()) {
            case Command::CONTROLLER_ID: {
                unsigned char id = 0;
                payload >> id;
                world.setControllerID(id);
                break;
            }
            case Command::WORLD:
                world.load(payload);
                break;
            case Command::RECORDS:
                world.getSerializer().deserialize(payload);
                break;
            case Command::RESET_WORLD:
                world.destroy(false);
                break;
            case Command::PROCESSING_STARTED:
                world.getParameters().setTurn(world.getParameters().getTurn() + 1);
                break;
            case Command::WORLD_COMPLETE:
                world.getGenerator().setNeighbors();
                world.getResearchTree().generate();
                break;
            default:
                break;
            }
        } catch (const std::exception& caught) {
            error = caught.what();
            return false;
        }
        return true;
    }

    // The player's full record as this world would write it; empty without
    // the player.
    std::string playerRecord(unsigned int id) {
        tarsune::world::Player* player = world.getPlayerManager().contains(id);
        if (player == nullptr) {
            return std::string();
        }
        orvek::core::Packet record;
        world.getSerializer().serializePlayer(*player, record, tarsune::world::Serializer::Pass::FULL);
        return record.getData();
    }

    std::string error;

private:
    orvek::core::LanguageManager language;
    tarsune::world::World world;
    tarsune::server::Data data;
};

// The uncompressed contents of a saved game, as the client program sends
// them: the header record naming the faction of the given controlled player,
// then the whole world. The game is made on a server world in this process:
// the humans and computer players given (by ID, each leading the next
// playable faction, or the faction chosen for it), created from the seed at
// turn 1, on the map size given (else the default one).
struct SavedGame {
    orvek::core::Packet contents;
    // The faction each player of the game leads, by ID.
    std::vector<std::string> factions;
};

inline SavedGame makeSavedGame(const std::vector<bool>& humans, unsigned int controller, unsigned int seed,
                               std::optional<unsigned int> size = std::nullopt,
                               const std::vector<std::string>& chosen = {}) {
    orvek::core::LanguageManager language("language");
    tarsune::world::World world(language, true, 1);
    tarsune::server::Data data(language, world);
    data.load(tarsune::core::Data::DIRECTORY);
    if (size) {
        world.getParameters().setSize(*size);
    }
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    SavedGame saved;
    for (unsigned int id = 0; id < humans.size(); ++id) {
        tarsune::world::Player* player = players.create(world, id, humans[id] ? "Human" + std::to_string(id) : "");
        player->setHumanControlled(humans[id]);
        player->setAIControlled(!humans[id]);
        player->setFaction(id < chosen.size() ? world.getFactionManager().contains(chosen[id])
                                              : players.getAvailablePlayerFactions().at(0));
        saved.factions.push_back(player->getFactionName());
    }
    world.create(seed);
    world.setControllerID(static_cast<int>(controller));
    world.getSerializer().serializeSaveGameHeader(saved.contents);
    world.getSerializer().serializeWorld(saved.contents);
    return saved;
}

// One client of the game server over its own engine network module (two
// network threads), connection 0 as in the client program.
class TestClient {
public:
    // With a mirror, every message is applied to it as it arrives.
    explicit TestClient(bool withMirror = false) {
        network.setMaxRunTime(0);
        if (withMirror) {
            mirror = std::make_unique<Mirror>();
        }
    }
    ~TestClient() { network.getTCPClient().disconnect(-1); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    orvek::network::tcp::Client& getTCP() { return network.getTCPClient(); }
    Mirror* getMirror() { return mirror.get(); }

    // Connects to 127.0.0.1 on the port and waits until the connection stands.
    bool connect(unsigned short port) {
        network.getTCPClient().connect("127.0.0.1", port, 0, -1);
        return waitUntilTrue([&] { return connected; }, ANSWER_TIMEOUT);
    }

    void send(unsigned short command, const orvek::core::Packet& payload = orvek::core::Packet()) {
        network.getTCPClient().addMessage(command, payload, 0);
        network.getTCPClient().sendMessages();
    }

    void sendVersion(const tarsune::core::Version& version = tarsune::core::Version::VERSION) {
        orvek::core::Packet payload;
        version.serialize(payload);
        send(tarsune::core::Command::VERSION, payload);
    }

    void sendName(const std::string& name) {
        orvek::core::Packet payload;
        payload << name;
        send(tarsune::core::Command::PLAYER_NAME, payload);
    }

    // VERSION and PLAYER_NAME, then CONTROLLER_ID and the world; false when
    // either does not come.
    bool join(unsigned short port, const std::string& name) {
        if (!connect(port)) {
            return false;
        }
        sendVersion();
        sendName(name);
        return waitFor(tarsune::core::Command::CONTROLLER_ID).has_value() &&
               waitFor(tarsune::core::Command::WORLD).has_value();
    }

    // Takes what has arrived: every message goes to the history (and the
    // mirror) and waits in the queue for waitFor.
    void pump() {
        while (orvek::network::NetworkMessage message = network.getTCPClient().getMessage(0)) {
            const unsigned short command = message.getCommand();
            if (command == orvek::network::ReservedCommand::CONNECTED) {
                connected = true;
                continue;
            }
            if (command == orvek::network::ReservedCommand::DISCONNECTED) {
                connected = false;
                disconnected = true;
                continue;
            }
            if (command == tarsune::core::Command::CONTROLLER_ID) {
                orvek::core::Packet payload(message.getPayload());
                unsigned char id = 0;
                payload >> id >> seatSecret >> gameIdentity;
                controller = id;
            }
            // A lone full player record may carry nothing new but the
            // player's latency, which the lobby sends as it changes.
            const std::string& bytes = message.getPayload();
            const bool playerOnly = mirror && command == tarsune::core::Command::RECORDS && bytes.size() > 3 &&
                                    static_cast<unsigned char>(bytes[0]) == tarsune::world::Serializer::ObjectID::PLAYER &&
                                    static_cast<unsigned char>(bytes[1]) == tarsune::world::Serializer::Pass::FULL;
            const unsigned int recordPlayer = playerOnly ? static_cast<unsigned char>(bytes[2]) : 0;
            const std::string before = playerOnly ? mirror->playerRecord(recordPlayer) : std::string();
            if (mirror && !mirror->apply(message)) {
                mirrorErrors.push_back(mirror->error);
            }
            if (playerOnly && isLatencyOnly(before, mirror->playerRecord(recordPlayer), bytes)) {
                ++latencyRecords;
            }
            history.push_back(message);
            queue.push_back(message);
        }
    }

    // The first queued message of the command, waiting for it up to the
    // timeout; the messages queued before it stay queued.
    std::optional<orvek::network::NetworkMessage> waitFor(unsigned short command,
                                                          Milliseconds timeout = ANSWER_TIMEOUT) {
        std::optional<orvek::network::NetworkMessage> found;
        waitUntilTrue(
            [&] {
                for (auto it = queue.begin(); it != queue.end(); ++it) {
                    if (it->getCommand() == command) {
                        found = *it;
                        queue.erase(it);
                        return true;
                    }
                }
                return false;
            },
            timeout);
        return found;
    }

    // Whether a message of the command arrives within the time (consumed when it does).
    bool receives(unsigned short command, Milliseconds within) { return waitFor(command, within).has_value(); }

    // Collects for the given time, then drops the queue (the history keeps it).
    void settle(Milliseconds duration) {
        waitUntilTrue([] { return false; }, duration);
        queue.clear();
    }

    // Messages of the command in the history.
    std::size_t count(unsigned short command) const {
        std::size_t n = 0;
        for (const auto& message : history) {
            n += message.getCommand() == command ? 1 : 0;
        }
        return n;
    }

    // RECORDS in the history that changed more than a player's latency (a
    // client with a mirror tells them apart).
    std::size_t countRecordChanges() const { return count(tarsune::core::Command::RECORDS) - latencyRecords; }

    // True once the server has closed the connection.
    bool waitForDisconnection(Milliseconds timeout = ANSWER_TIMEOUT) {
        return waitUntilTrue([&] { return disconnected; }, timeout);
    }

    // Polls (pumping the inbox) until the condition holds or the time is up.
    bool waitUntilTrue(const std::function<bool()>& condition, Milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            pump();
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(Milliseconds(5));
        }
    }

    bool connected = false;
    bool disconnected = false;
    int controller = -1;
    // The seat's secret and the game's identity of the last CONTROLLER_ID.
    std::string seatSecret;
    std::string gameIdentity;
    std::vector<orvek::network::NetworkMessage> history;
    std::deque<orvek::network::NetworkMessage> queue;
    std::vector<std::string> mirrorErrors;
    // RECORDS that carried only a player's new latency.
    std::size_t latencyRecords = 0;

private:
    // The payload was exactly the player's full record after it was read,
    // and that record differs from the one before only in its last field,
    // the latency (a double).
    static bool isLatencyOnly(const std::string& before, const std::string& after, const std::string& payload) {
        constexpr std::size_t LATENCY_BYTES = sizeof(double);
        return !before.empty() && after == payload && before.size() == after.size() &&
               before.size() > LATENCY_BYTES &&
               before.compare(0, before.size() - LATENCY_BYTES, after, 0, after.size() - LATENCY_BYTES) == 0;
    }

    orvek::network::Network network;
    std::unique_ptr<Mirror> mirror;
};

// The key of a SERVER_INFO or the key and arguments of an ANNOUNCEMENT.
inline std::vector<std::string> texts(const orvek::network::NetworkMessage& message) {
    orvek::core::Packet payload(message.getPayload());
    std::vector<std::string> read;
    while (payload.getRemaining() > 0) {
        std::string text;
        payload >> text;
        if (!payload.isGood()) {
            break;
        }
        read.push_back(text);
    }
    return read;
}

// Sends bytes as they are on a socket of its own, then keeps the socket open
// until the server closes it or the time is up; true when the server closed it.
inline bool sendRawAndWaitForClose(unsigned short port, const std::string& bytes, Milliseconds timeout) {
    boost::asio::io_context service;
    boost::asio::ip::tcp::socket socket(service);
    boost::system::error_code error;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    if (error) {
        return false;
    }
    boost::asio::write(socket, boost::asio::buffer(bytes), error);
    socket.non_blocking(true);
    const auto end = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        socket.read_some(boost::asio::buffer(buffer), error);
        if (error == boost::asio::error::eof || error == boost::asio::error::connection_reset) {
            return true;
        }
        std::this_thread::sleep_for(Milliseconds(10));
    }
    return false;
}

// A frame as the TCP layer writes it: the 32-bit length, the command, the payload.
inline std::string frame(unsigned short command, const std::string& payload) {
    const unsigned int length = static_cast<unsigned int>(payload.size()) + 2;
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    }
    bytes.push_back(static_cast<char>(command & 0xFF));
    bytes.push_back(static_cast<char>(command >> 8));
    return bytes + payload;
}

using networktest::freePort;

// Binaries/TarsuneMasterServer listening on the port of 127.0.0.1.
inline std::unique_ptr<orvek::core::Process> startMasterServer(unsigned short port) {
    orvek::core::Process::Context context;
    context.stdOut = orvek::core::Process::Context::STREAM_NONE;
    return std::make_unique<orvek::core::Process>(
        std::vector<std::string>{std::string(TARSUNE_BINARIES_DIR) + "/TarsuneMasterServer", "--address",
                                 "127.0.0.1", "--port", std::to_string(port)},
        context);
}

// A fixture that runs Binaries/TarsuneServer with a process table of its own
// and a fresh HOME, in the Binaries folder, and ends it when the test ends.
class ServerFixture : public ::testing::Test {
protected:
    // The arguments of a local game server of the client program, but dedicated.
    static std::vector<std::string> localArguments() {
        return {"--port=0", "--address=127.0.0.1", "--no-publish", "--no-update"};
    }

    void SetUp() override {
        char pattern[] = "/tmp/ServerFixtureXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        tarsune::testing::useOwnProcessTable("Srv");
        if (const char* home = getenv("HOME")) {
            savedHome = home;
        }
        setenv("HOME", root.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(TARSUNE_BINARIES_DIR);
        name = tarsune::core::ProcessControl::getSharedMemoryName();
        table = std::make_unique<tarsune::core::ProcessControl>();
    }

    void TearDown() override {
        clients.clear();
        if (server) {
            if (server->isRunning()) {
                kill(server->getID(), SIGTERM);
                if (!tarsune::testing::waitUntil([&] { return !server->isRunning(); })) {
                    server->terminate(true);
                }
            }
            server.reset();
        }
        table.reset();
        std::filesystem::current_path(savedDirectory);
        shm_unlink(("/" + name).c_str());
        shm_unlink(("/" + name + ".lock").c_str());
        if (!savedHome.empty()) {
            setenv("HOME", savedHome.c_str(), 1);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Starts the server and waits for its port in the process table; 0 when
    // it does not register.
    unsigned short startServer(const std::vector<std::string>& arguments = localArguments()) {
        std::vector<std::string> line = {std::string(TARSUNE_BINARIES_DIR) + "/TarsuneServer"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        // The log file holds what the server writes; standard error stays the test's.
        orvek::core::Process::Context context;
        context.stdOut = orvek::core::Process::Context::STREAM_NONE;
        server = std::make_unique<orvek::core::Process>(line, context);
        const int id = server->getID();
        tarsune::testing::waitUntil([&] { return (port = table->getServerPort(id)) != 0 || !server->isRunning(); });
        return port;
    }

    // A new client, connected and joined under the name; null on failure.
    TestClient* join(const std::string& playerName, bool withMirror = false) {
        clients.push_back(std::make_unique<TestClient>(withMirror));
        TestClient* client = clients.back().get();
        return client->join(port, playerName) ? client : nullptr;
    }

    TestClient& newClient(bool withMirror = false) {
        clients.push_back(std::make_unique<TestClient>(withMirror));
        return *clients.back();
    }

    std::string log() const { return tarsune::testing::readServerLog(root); }

    bool logShows(const std::string& text) {
        return tarsune::testing::waitUntil([&] { return log().find(text) != std::string::npos; });
    }

    bool serverRuns() { return server && server->isRunning(); }

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    std::string savedHome;
    std::string name;
    std::unique_ptr<tarsune::core::ProcessControl> table;
    std::unique_ptr<orvek::core::Process> server;
    unsigned short port = 0;
    std::vector<std::unique_ptr<TestClient>> clients;
};

} // namespace tarsune::testing
