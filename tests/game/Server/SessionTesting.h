#pragma once

// An in-process game server for tests: a server world over the game's own
// data set, a Session on a real TCP server listening on a free port of
// 127.0.0.1, and peers that speak to it through the engine's TCP client as
// the client program does. Each peer can keep a mirror world built only from
// what the server sent it (WORLD, then RECORDS and the processing commands).

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/Data.h"
#include "game/Core/Version.h"
#include "game/Server/Client.h"
#include "game/Server/Lobby.h"
#include "game/Server/RecordBroadcaster.h"
#include "game/Server/Session.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/ResearchTree.h"
#include "game/World/Serializer.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/support/WorldLoader.h"

namespace tarsune::testing {

using orvek::network::NetworkMessage;
using tarsune::core::Command;

// The records of a whole world, one entry per record, named by kind, ID
// and pass ("Unit 7 pass 2"), each with its bytes; what two worlds' streams
// differ in can then be named record by record.
inline std::map<std::string, std::string> recordsOf(tarsune::world::World& world) {
    using tarsune::world::Serializer;
    std::map<std::string, std::string> records;
    const Serializer& serializer = world.getSerializer();
    orvek::core::Packet parameters;
    serializer.serializeWorldParameters(parameters);
    records["Parameters"] = parameters.getData();
    for (const unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        const std::string suffix = " pass " + std::to_string(pass);
        auto put = [&](const std::string& name, const std::function<void(orvek::core::Packet&)>& write) {
            orvek::core::Packet packet;
            write(packet);
            records[name + suffix] = packet.getData();
        };
        for (tarsune::world::Player* player : world.getPlayerManager().getItems()) {
            if (player == nullptr) {
                continue;
            }
            const std::string id = std::to_string(player->getID());
            put("Player " + id, [&](auto& p) { serializer.serializePlayer(*player, p, pass); });
            put("Diplomacy " + id, [&](auto& p) { serializer.serializeDiplomacy(player->getDiplomacy(), p, pass); });
            put("Statistics " + id,
                [&](auto& p) { serializer.serializeStatistics(player->getStatistics(), p, pass); });
            put("UnitDesigns " + id,
                [&](auto& p) { serializer.serializeUnitDesignManager(player->getUnitDesignManager(), p, pass); });
        }
        for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory == nullptr) {
                continue;
            }
            put("Territory " + std::to_string(territory->getID()),
                [&](auto& p) { serializer.serializeTerritory(*territory, p, pass); });
        }
        for (tarsune::world::City* city : world.getCityManager().getItems()) {
            if (city == nullptr) {
                continue;
            }
            put("City " + std::to_string(city->getID()), [&](auto& p) { serializer.serializeCity(*city, p, pass); });
        }
        for (tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
            if (unit == nullptr) {
                continue;
            }
            put("Unit " + std::to_string(unit->getID()), [&](auto& p) { serializer.serializeUnit(*unit, p, pass); });
        }
        for (tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
            if (operation == nullptr) {
                continue;
            }
            put("Operation " + std::to_string(operation->getID()),
                [&](auto& p) { serializer.serializeOperation(*operation, p, pass); });
        }
        for (tarsune::world::Event* event : world.getEventManager().getItems()) {
            if (event == nullptr) {
                continue;
            }
            put("Event " + std::to_string(event->getID()),
                [&](auto& p) { serializer.serializeEvent(*event, p, pass); });
        }
        put("Pollution", [&](auto& p) { serializer.serializePollution(world.getPollution(), p, pass); });
    }
    return records;
}

// The records of every entity with pass 1, as live updates carry them.
inline std::map<std::string, std::string> fullRecordsOf(tarsune::world::World& world) {
    using tarsune::world::Serializer;
    std::map<std::string, std::string> records;
    const Serializer& serializer = world.getSerializer();
    const unsigned int pass = Serializer::Pass::FULL;
    auto put = [&](const std::string& name, const std::function<void(orvek::core::Packet&)>& write) {
        orvek::core::Packet packet;
        write(packet);
        records[name] = packet.getData();
    };
    for (tarsune::world::Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr) {
            continue;
        }
        const std::string id = std::to_string(player->getID());
        put("Player " + id, [&](auto& p) { serializer.serializePlayer(*player, p, pass); });
        put("Diplomacy " + id, [&](auto& p) { serializer.serializeDiplomacy(player->getDiplomacy(), p, pass); });
        put("Statistics " + id, [&](auto& p) { serializer.serializeStatistics(player->getStatistics(), p, pass); });
        put("UnitDesigns " + id,
            [&](auto& p) { serializer.serializeUnitDesignManager(player->getUnitDesignManager(), p, pass); });
    }
    for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr) {
            put("Territory " + std::to_string(territory->getID()),
                [&](auto& p) { serializer.serializeTerritory(*territory, p, pass); });
        }
    }
    for (tarsune::world::City* city : world.getCityManager().getItems()) {
        if (city != nullptr) {
            put("City " + std::to_string(city->getID()), [&](auto& p) { serializer.serializeCity(*city, p, pass); });
        }
    }
    for (tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr) {
            put("Unit " + std::to_string(unit->getID()), [&](auto& p) { serializer.serializeUnit(*unit, p, pass); });
        }
    }
    for (tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr) {
            put("Operation " + std::to_string(operation->getID()),
                [&](auto& p) { serializer.serializeOperation(*operation, p, pass); });
        }
    }
    put("Pollution", [&](auto& p) { serializer.serializePollution(world.getPollution(), p, pass); });
    return records;
}

// The names of the records in which two worlds differ, or that only one has.
inline std::vector<std::string> differingRecords(tarsune::world::World& a, tarsune::world::World& b) {
    const auto left = recordsOf(a);
    const auto right = recordsOf(b);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : left) {
        const auto found = right.find(name);
        if (found == right.end() || found->second != bytes) {
            names.push_back(name);
        }
    }
    for (const auto& [name, bytes] : right) {
        if (left.count(name) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// An ORDER or OPERATION_ORDER payload: the unit's or operation's ID, the
// order's name and the target territory's ID.
inline orvek::core::Packet orderPayload(unsigned int id, const std::string& order, unsigned int target) {
    orvek::core::Packet payload;
    payload << static_cast<unsigned short>(id) << order << static_cast<unsigned short>(target);
    return payload;
}

class SessionTest : public ::testing::Test {
protected:
    // One client program's end of a connection.
    struct Peer {
        // The connection's ID on the test's TCP client and on the server.
        unsigned int id = 0;
        unsigned int connection = 0;
        std::string name;
        // Every game command received, oldest first.
        std::vector<NetworkMessage> inbox;
        // The client's mirror of the world, when the peer keeps one.
        std::unique_ptr<tarsune::world::World> mirror;

        std::vector<unsigned short> commands() const {
            std::vector<unsigned short> result;
            for (const NetworkMessage& message : inbox) {
                result.push_back(message.getCommand());
            }
            return result;
        }
        std::size_t count(unsigned short command) const {
            std::size_t n = 0;
            for (const NetworkMessage& message : inbox) {
                n += message.getCommand() == command ? 1 : 0;
            }
            return n;
        }
    };

    void SetUp() override {
        savedDirectory = std::filesystem::current_path();
        std::filesystem::current_path(TARSUNE_BINARIES_DIR);
        savedGenerator = std::move(orvek::core::rng);
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        language = std::make_unique<orvek::core::LanguageManager>("language");
        language->setFromDirectory("../Data/Core/Languages/English/");
        world = makeWorld(true);
    }

    void TearDown() override {
        session.reset();
        network.reset();
        peers.clear();
        world.reset();
        language.reset();
        orvek::core::rng = std::move(savedGenerator);
        std::filesystem::current_path(savedDirectory);
    }

    std::unique_ptr<tarsune::world::World> makeWorld(bool server) {
        auto made = std::make_unique<tarsune::world::World>(*language, server, 1);
        testsupport::WorldLoader loader(*made);
        loader.load(tarsune::core::Data::DIRECTORY);
        return made;
    }

    // The lobby's outcome: human players first (IDs 0 up), then computer
    // players, on the map size given; then the world is created from the seed.
    void createGame(const std::vector<std::string>& humans, unsigned int computers, unsigned int size = 0,
                    unsigned int seed = 7) {
        world->getParameters().setSize(size);
        // The six playable factions, one to each player.
        const char* factions[] = {"Concord", "Forge", "Verdant", "Tideborn", "Bastion", "Wayfarers"};
        unsigned int id = 0;
        for (const std::string& name : humans) {
            auto* player = new tarsune::world::Player(*world, name, factions[id % 6]);
            player->setHumanControlled(true);
            player->setAIControlled(false);
            world->getPlayerManager().add(player);
            ++id;
        }
        for (unsigned int i = 0; i < computers; ++i, ++id) {
            auto* player = new tarsune::world::Player(*world, "", factions[id % 6]);
            player->setAIControlled(true);
            world->getPlayerManager().add(player);
        }
        world->create(seed);
    }

    void startSession(bool development = false) {
        tarsune::server::Session::Options options;
        options.development = development;
        startSession(options);
    }

    void startSession(const tarsune::server::Session::Options& options) {
        network = std::make_unique<orvek::network::Network>();
        network->setMaxRunTime(0);
        network->getTCPServer().listen("127.0.0.1", 0, 16);
        port = network->getTCPServer().getLocalPort();
        session = std::make_unique<tarsune::server::Session>(*world, network->getTCPServer(), options);
        session->setPhase(tarsune::server::Session::Phase::GAME);
    }

    // A client that has joined as the player: the connection is made, the
    // session's table entry takes the name and player (as the lobby gives
    // them), and the whole world is sent as at the start of a game.
    Peer& join(const std::string& name, int player, bool admin = false, bool mirror = false) {
        auto peer = std::make_unique<Peer>();
        peer->id = static_cast<unsigned int>(peers.size());
        peer->name = name;
        network->getTCPClient().connect("127.0.0.1", port, peer->id, -1);
        // The peer's connection is the one from its own port: a stray caller
        // on the machine may have reached the session too.
        bool found = false;
        EXPECT_TRUE(pumpUntil([&] {
            const unsigned short local = network->getTCPClient().getLocalPort(peer->id);
            for (auto& [connection, client] : session->getClients()) {
                if (local != 0 && client.name.empty() &&
                    network->getTCPServer().getRemotePort(connection) == local) {
                    client.versionAccepted = true;
                    client.name = name;
                    client.player = player;
                    client.admin = admin;
                    peer->connection = connection;
                    found = true;
                }
            }
            return found;
        }));
        if (!found) {
            throw std::runtime_error("the connection of \"" + name + "\" did not reach the session");
        }
        if (mirror) {
            peer->mirror = makeWorld(false);
        }
        // A joined player's slot is never given up to a caller, as the
        // session has it for the clients it seats.
        network->getTCPServer().setSettled(peer->connection, true);
        tarsune::server::Client& client = *session->getClient(peer->connection);
        session->sendWorld(client);
        session->send(client, Command::WORLD_COMPLETE, orvek::core::Packet());
        peers.push_back(std::move(peer));
        Peer& added = *peers.back();
        EXPECT_TRUE(pumpUntil([&] { return added.count(Command::WORLD_COMPLETE) == 1; }));
        return added;
    }

    void send(Peer& peer, unsigned short command, const orvek::core::Packet& payload = orvek::core::Packet()) {
        network->getTCPClient().addMessage(command, payload, static_cast<int>(peer.id));
        network->getTCPClient().sendMessages();
    }

    // One pass of the server's loop, then whatever reached the peers.
    void pump(unsigned int milliseconds = 10) {
        session->update(milliseconds);
        receive();
    }

    void receive() {
        for (auto& peer : peers) {
            while (NetworkMessage message = network->getTCPClient().getMessage(static_cast<int>(peer->id))) {
                if (message.getCommand() < Command::FIRST) {
                    continue;
                }
                if (peer->mirror) {
                    applyToMirror(*peer, message);
                }
                peer->inbox.push_back(message);
            }
        }
    }

    // The client's world screen, as far as the world's state goes.
    static void applyToMirror(Peer& peer, NetworkMessage message) {
        tarsune::world::World& mirror = *peer.mirror;
        switch (message.getCommand()) {
        case Command::CONTROLLER_ID: {
            unsigned char id = 0;
            message >> id;
            mirror.setControllerID(id);
            break;
        }
        case Command::WORLD:
            mirror.load(message);
            break;
        case Command::WORLD_COMPLETE:
            mirror.getGenerator().setNeighbors();
            mirror.getResearchTree().generate();
            break;
        case Command::RECORDS:
            mirror.getSerializer().deserialize(message);
            break;
        case Command::RESEARCH_COMPLETE:
            mirror.getSerializer().deserializeResearchComplete(message);
            break;
        case Command::PROCESSING_STARTED:
            mirror.getParameters().setTurn(mirror.getParameters().getTurn() + 1);
            break;
        default:
            break;
        }
    }

    // Runs the server's loop until the condition holds; false after a
    // generous while.
    template <typename Condition>
    bool pumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return condition();
            }
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The session in its lobby phase on the smallest map, quick to make when
    // the game starts.
    void startLobby() {
        startSession();
        session->setPhase(tarsune::server::Session::Phase::LOBBY);
        session->getLobby().reset();
        world->getParameters().setSize(0);
    }

    // Passes of the server's loop in which no time passes, until the
    // condition holds; false after a generous while.
    template <typename Condition>
    bool passUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return condition();
            }
            pump(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // VERSION and PLAYER_NAME (with the seat's secret, when given) on the
    // test client's connection, as the client program sends them once its
    // connection stands.
    void sendJoin(unsigned int id, const std::string& name, const std::string& secret = std::string()) {
        orvek::network::tcp::Client& tcp = network->getTCPClient();
        orvek::core::Packet version;
        tarsune::core::Version::VERSION.serialize(version);
        tcp.addMessage(Command::VERSION, version, static_cast<int>(id));
        orvek::core::Packet join;
        join << name << secret;
        tcp.addMessage(Command::PLAYER_NAME, join, static_cast<int>(id));
        tcp.sendMessages();
    }

    // The seat's secret the server gave the peer with its CONTROLLER_ID, the
    // last one given; empty when none came.
    static std::string secretOf(const Peer& peer) {
        std::string secret;
        for (NetworkMessage message : peer.inbox) {
            if (message.getCommand() == Command::CONTROLLER_ID) {
                unsigned char id = 0;
                message >> id >> secret;
            }
        }
        return secret;
    }

    // The game's identity that came after the seat's secret in the peer's
    // last CONTROLLER_ID; empty when none came.
    static std::string identityOf(const Peer& peer) {
        std::string identity;
        for (NetworkMessage message : peer.inbox) {
            if (message.getCommand() == Command::CONTROLLER_ID) {
                unsigned char id = 0;
                std::string secret;
                identity.clear();
                message >> id >> secret >> identity;
            }
        }
        return identity;
    }

    // Lets the messages in flight arrive: a few passes of the loop.
    void settle(unsigned int passes = 50) {
        for (unsigned int i = 0; i < passes; ++i) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    tarsune::world::Player& player(unsigned int id) const { return world->getPlayerManager().get(id); }

    // Sends READY for the peer and pumps until the server has processed the
    // turn it ends; false when that took too long.
    bool endTurn(Peer& peer) {
        const std::size_t finished = peer.count(Command::PROCESSING_FINISHED);
        send(peer, Command::READY);
        return pumpUntil([&] { return peer.count(Command::PROCESSING_FINISHED) == finished + 1; });
    }

    // The player's colony pod, none once it has landed.
    tarsune::world::Operation* colonyPodOf(unsigned int id) const {
        for (tarsune::world::Operation* operation : player(id).getOperations()) {
            if (operation->getType().getCategoryName() == "ColonyPod") {
                return operation;
            }
        }
        return nullptr;
    }

    std::unique_ptr<orvek::core::LanguageManager> language;
    std::unique_ptr<tarsune::world::World> world;
    std::unique_ptr<orvek::network::Network> network;
    std::unique_ptr<tarsune::server::Session> session;
    std::vector<std::unique_ptr<Peer>> peers;
    unsigned short port = 0;

private:
    std::filesystem::path savedDirectory;
    std::unique_ptr<orvek::core::Rand> savedGenerator;
};

} // namespace tarsune::testing
