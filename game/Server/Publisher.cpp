/*
 * Keeps one game listed at the master server by comparing its current description with the bytes
 * last sent and sending it again when they differ. The owner calls update regularly. Each call
 * first lets receive drain the connection's messages, which move the state between WAITING and
 * CONNECTED, and then acts on the resulting state. WAITING counts down and calls connect,
 * CONNECTING waits for an answer, and CONNECTED sends what has changed. The members registered and
 * identified remember what this connection has already been told, so they are emptied for a new
 * connection and everything is sent afresh.
 */
#include "game/Server/Publisher.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <boost/regex.hpp>

#include "engine/Core/ArgumentManager.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/RegEx.h"
#include "game/Core/ServerInfo.h"
#include "game/Core/Version.h"
#include "game/Server/ArgumentOptions.h"
#include "game/Server/Session.h"
#include "game/Server/Settings.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::server {

using tarsune::core::CommunicationEndpoint;
using tarsune::core::Command;

const char* const Publisher::DEFAULT_GAME_NAME = "Tarsune";

namespace {

// The master server's bounds of a description's texts and players.
constexpr std::size_t TEXT_LENGTH_MAX = 64;
constexpr std::size_t PLAYERS_MAX = 16;

// regex_match demands that the whole name fits the pattern; a fitting part within a longer name is
// not enough.
bool isListable(const std::string& name) {
    return boost::regex_match(name, tarsune::core::RegEx::SERVER_NAME);
}

// A text the master server takes: control characters dropped, cut to its bound.
std::string plain(const std::string& text) {
    std::string result;
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative, compare
        // below 0x20 and be dropped. Only kept characters count towards the bound, so "A\tB"
        // becomes "AB" with a size of 2.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && result.size() < TEXT_LENGTH_MAX) {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace

// Nothing is sent here. The state starts as WAITING with no time left, so the first update
// connects at once.
Publisher::Publisher(Session& session, orvek::network::tcp::Client& tcp, const std::string& host, unsigned short port)
    : session(session), tcp(tcp), host(host), port(port), gameName(DEFAULT_GAME_NAME) {}

// The TCP client is only referenced and must outlive the publisher; just the master server's
// connection is closed, not the client's others.
Publisher::~Publisher() {
    tcp.disconnect(static_cast<int>(CommunicationEndpoint::MASTER_SERVER_ID));
}

void Publisher::setGameName(const std::string& name) {
    gameName = isListable(name) ? name : DEFAULT_GAME_NAME;
}

std::string Publisher::readGameName(const std::string& path) {
    const Settings settings(path);
    // The settings table admits only listable names.
    return settings.getGameName();
}

void Publisher::update(unsigned int milliseconds) {
    receive();
    switch (state) {
    case State::WAITING:
        // With updates of 3000 ms a wait of 10000 falls to 7000, 4000 and 1000, and the fourth
        // update connects. The update that receives the disconnection already counts as the first
        // of them.
        if (milliseconds >= waitLeft) {
            connect();
        } else {
            waitLeft -= milliseconds;
        }
        break;
    case State::CONNECTING:
        break;
    case State::CONNECTED: {
        // Capping the sum keeps the counter from growing while nothing changes: 900 + 250 is
        // stored as 1000. A change after a quiet spell therefore goes out in the next update.
        sinceRegistration = std::min(sinceRegistration + milliseconds, REGISTRATION_INTERVAL);
        // An empty registered lets the first description of a connection pass without waiting.
        // Within the interval the identity check below is held back too.
        if (!registered.empty() && sinceRegistration < REGISTRATION_INTERVAL) {
            break;
        }
        orvek::core::Packet description;
        describe().serialize(description);
        // The serialized bytes are compared, so any difference that reaches the wire counts as a
        // change and nothing else does.
        if (description.getData() != registered) {
            tcp.addMessage(Command::GAME_LIST, description, static_cast<int>(CommunicationEndpoint::MASTER_SERVER_ID));
            orvek::core::logger.logInfo(std::string(registered.empty() ? "Registered" : "Updated") +
                                        " the game at the master server.");
            registered = description.getData();
            sinceRegistration = 0;
        }
        // This comes after the description, so a new connection gets GAME_LIST before
        // GAME_IDENTITY within one update. An empty identity is not sent; a later update sends it
        // once the session has one.
        const std::string& identity = session.getGameIdentity();
        if (!identity.empty() && identity != identified) {
            orvek::core::Packet claim;
            claim << identity;
            tcp.addMessage(Command::GAME_IDENTITY, claim, static_cast<int>(CommunicationEndpoint::MASTER_SERVER_ID));
            identified = identity;
        }
        break;
    }
    }
    // Reached in every state, also after the early break above, so that the VERSION added by
    // receive does not wait for a registration.
    tcp.sendMessages();
}

void Publisher::receive() {
    const int id = static_cast<int>(CommunicationEndpoint::MASTER_SERVER_ID);
    // Takes messages until the client returns one that tests false, so a single update handles
    // everything that has arrived.
    while (orvek::network::NetworkMessage message = tcp.getMessage(id)) {
        switch (message.getCommand()) {
        case orvek::network::ReservedCommand::CONNECTED: {
            orvek::core::logger.logInfo("Connected to the master server " + host + ":" + std::to_string(port) + ".");
            state = State::CONNECTED;
            // With registered empty, the update that called receive goes on to send the
            // description, behind the VERSION added here.
            registered.clear();
            identified.clear();
            orvek::core::Packet version;
            tarsune::core::Version::VERSION.serialize(version);
            tcp.addMessage(Command::VERSION, version, id);
            // Clients that cannot reach this server directly are introduced
            // to it by the master server.
            tcp.setRelay(CommunicationEndpoint::MASTER_SERVER_ID);
            break;
        }
        case orvek::network::ReservedCommand::DISCONNECTED:
            // The old state tells a lost connection from a failed attempt, so it has to be read
            // before WAITING replaces it.
            if (state == State::CONNECTED) {
                ORVEK_WARNING("Lost the connection to the master server; trying again in " +
                              std::to_string(RECONNECT_DELAY / 1000) + " s.");
            } else {
                ORVEK_WARNING("Could not reach the master server " + host + ":" + std::to_string(port) +
                              "; trying again in " + std::to_string(RECONNECT_DELAY / 1000) + " s.");
            }
            state = State::WAITING;
            waitLeft = RECONNECT_DELAY;
            registered.clear();
            break;
        case Command::SERVER_INFO: {
            std::string key;
            message >> key;
            ORVEK_WARNING("The master server says \"" + key + "\".");
            break;
        }
        default:
            break;
        }
    }
}

void Publisher::connect() {
    orvek::core::logger.logInfo("Connecting to the master server " + host + ":" + std::to_string(port) + " ...");
    // Only the CONNECTED or DISCONNECTED message read by receive leads out of this state; until
    // then update makes no second attempt.
    state = State::CONNECTING;
    tcp.connect(host, port, CommunicationEndpoint::MASTER_SERVER_ID, -1);
}

tarsune::core::ServerInfo Publisher::describe() const {
    tarsune::core::ServerInfo info;
    tarsune::world::World& world = session.getWorld();
    const std::string& worldName = world.getParameters().getName();
    info.name = isListable(worldName) ? worldName : gameName;
    try {
        // A port that cannot be read is listed as 0, and the rest of the description is still
        // built.
        info.port = session.getTCP().getLocalPort();
    } catch (const std::exception&) {
        info.port = 0;
    }

    // The joined clients in the order of their players; one without a player
    // comes last.
    std::vector<Client*> clients = session.getJoinedClients();
    // A missing player becomes the largest unsigned value, so players 3, -1, 0 are ordered 0, 3,
    // -1. The stable sort keeps clients without a player in the order the session gave them.
    std::stable_sort(clients.begin(), clients.end(), [](const Client* a, const Client* b) {
        const unsigned int left = a->player < 0 ? ~0u : static_cast<unsigned int>(a->player);
        const unsigned int right = b->player < 0 ? ~0u : static_cast<unsigned int>(b->player);
        return left < right;
    });
    tarsune::world::PlayerManager& players = world.getPlayerManager();
    for (const Client* client : clients) {
        if (info.players.size() == PLAYERS_MAX) {
            break;
        }
        // The first admin in player order is named as the host; later admins do not replace a name
        // already set.
        if (client->admin && info.host.empty()) {
            info.host = plain(client->name);
        }
        std::string faction;
        if (client->player >= 0) {
            for (const tarsune::world::Player* player : players.getItems()) {
                if (player != nullptr && player->getID() == static_cast<unsigned int>(client->player)) {
                    faction = player->getFactionName();
                }
            }
        }
        // Both lists grow together, so a player and its faction share an index. A client without a
        // player gets an empty faction.
        info.players.push_back(plain(client->name));
        info.factions.push_back(plain(faction));
    }

    // The most humans: every player that is neither native nor a computer
    // player, open or taken.
    std::size_t most = 0;
    for (const tarsune::world::Player* player : players.getItems()) {
        if (player != nullptr && !player->isNative() && !player->isAIControlled()) {
            ++most;
        }
    }
    // Joined clients can outnumber the counted players: 3 counted and 5 joined give 5, while 20
    // counted give 16. The upper bound also makes the cast to unsigned char lossless.
    most = std::min(std::max(most, info.players.size()), PLAYERS_MAX);
    info.maxPlayers = static_cast<unsigned char>(most);
    return info;
}

std::pair<std::string, unsigned short> Publisher::parseEndpoint(const std::string& value) {
    return CommunicationEndpoint::parse(value);
}

std::pair<std::string, unsigned short> Publisher::getMasterServer(const orvek::core::ArgumentManager& arguments) {
    if (arguments.has(ArgumentOptions::MASTER_SERVER)) {
        return parseEndpoint(arguments.get(ArgumentOptions::MASTER_SERVER));
    }
    return {CommunicationEndpoint::MASTER_SERVER_HOST, CommunicationEndpoint::getMasterServerPort()};
}

} // namespace tarsune::server
