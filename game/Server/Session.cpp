/*
 * Runs the game over its TCP connections: it keeps a Client for each caller, takes it from the
 * version check to the join, and then hands its commands to the chat, the lobby or the running
 * game. One update() is one pass: it takes in messages, applies the time limits, advances the
 * helper objects and sends what has gathered. An empty name marks a Client that has not joined.
 * Entries are erased in disconnected(), which close() and drop() call at once, so a reference to a
 * Client must not be used after either of them.
 */
#include "game/Server/Session.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/Core/Clock.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Process.h"
#include "engine/Network/HostGroup.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/Version.h"
#include "game/Server/Chat.h"
#include "game/Server/FloodGuard.h"
#include "game/Server/GameCommands.h"
#include "game/Server/LocalPeer.h"
#include "game/Server/Lobby.h"
#include "game/Server/Publisher.h"
#include "game/Server/RecordBroadcaster.h"
#include "game/Server/SeatSecret.h"
#include "game/Server/Server.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"

namespace tarsune::server {

using tarsune::core::Command;

// The start time of the client process is taken here, while its ID still means that process;
// endIfAbandoned() compares it later. It stays 0 when the server was started for no client.
Session::Session(tarsune::world::World& world, orvek::network::tcp::Server& tcp, const Options& options)
    : world(world),
      tcp(tcp),
      options(options),
      clientStartTime(options.clientProcess != 0 ? orvek::core::Process::getStartTime(options.clientProcess) : 0),
      gameIdentity(seatsecret::makeIdentity()) {
    // Callers that have not joined never keep a player out: another host
    // holds only a few of them at once, and when every slot is taken one of
    // them gives its slot up to the next caller (the players of this
    // computer are held to the table alone).
    tcp.setAddressBound(Server::CONNECTIONS_PER_ADDRESS, true);
    tcp.setEvicting(true);
    // A join's connection holds its slot from the moment the join has come.
    tcp.setAskingCommand(Command::PLAYER_NAME);
    records = std::make_unique<RecordBroadcaster>(*this);
    // The world keeps a plain pointer to the broadcaster, which the session owns; the destructor
    // has to take it back.
    world.addReceiver(records.get());
    lobby = std::make_unique<Lobby>(*this);
    gameCommands = std::make_unique<GameCommands>(*this);
    chat = std::make_unique<Chat>(*this);
    floodGuard = std::make_unique<FloodGuard>(*this);
}

Session::~Session() {
    // Members are destroyed after this body, so the world lets go of the broadcaster while it
    // still exists.
    world.removeReceiver(records.get());
}

void Session::setPublisher(std::unique_ptr<Publisher> value) {
    publisher = std::move(value);
}

// Null for a connection that is unknown or already closed. The pointer leads into the clients
// table and is good only until disconnected() erases the entry.
Client* Session::getClient(unsigned int connection) {
    const auto found = clients.find(connection);
    return found == clients.end() ? nullptr : &found->second;
}

Client* Session::getClientOfPlayer(unsigned int player) {
    for (auto& [connection, client] : clients) {
        // The name is checked first, so a connection that has not joined is never found by its
        // player number.
        if (!client.name.empty() && client.player == static_cast<int>(player)) {
            return &client;
        }
    }
    return nullptr;
}

// Builds a new list on each call. The pointers in it lead into the clients table, so one whose
// connection is closed while the list is being walked must not be used again.
std::vector<Client*> Session::getJoinedClients() {
    std::vector<Client*> joined;
    for (auto& [connection, client] : clients) {
        if (!client.name.empty()) {
            joined.push_back(&client);
        }
    }
    return joined;
}

void Session::send(const Client& client, unsigned short command, const orvek::core::Packet& payload) {
    tcp.addMessage(command, payload, static_cast<int>(client.connection));
}

void Session::sendToAll(unsigned short command, const orvek::core::Packet& payload) {
    for (Client* client : getJoinedClients()) {
        send(*client, command, payload);
    }
}

void Session::sendToPlayer(unsigned int player, unsigned short command, const orvek::core::Packet& payload) {
    if (Client* client = getClientOfPlayer(player)) {
        send(*client, command, payload);
    }
}

void Session::sendServerInfo(const Client& client, const std::string& key) {
    orvek::core::Packet payload;
    payload << key;
    send(client, Command::SERVER_INFO, payload);
}

// Sends the reason as a second string after the key, shortened to at most REASON_BYTES_MAX bytes
// with the three dots included.
void Session::sendServerInfo(const Client& client, const std::string& key, const std::string& reason) {
    std::string why = orvek::core::Exception::messageOf(reason);
    if (why.size() > REASON_BYTES_MAX) {
        // Cut at a character's first byte.
        std::size_t end = REASON_BYTES_MAX - 3;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. If the cut falls on the
        // second byte of "é" (0xC3 0xA9), 0xA9 & 0xC0 is 0x80 and the cut moves back to 0xC3,
        // which gives 0xC0 and stops the loop; the whole character is then left out.
        while (end > 0 && (static_cast<unsigned char>(why[end]) & 0xC0) == 0x80) {
            --end;
        }
        why = why.substr(0, end) + "...";
    }
    orvek::core::Packet payload;
    payload << key << why;
    send(client, Command::SERVER_INFO, payload);
}

namespace {

orvek::core::Packet announcement(const std::string& key, const std::vector<std::string>& arguments) {
    orvek::core::Packet payload;
    payload << key;
    for (const std::string& argument : arguments) {
        payload << argument;
    }
    return payload;
}

} // namespace

void Session::announce(const std::string& key, const std::vector<std::string>& arguments) {
    sendToAll(Command::ANNOUNCEMENT, announcement(key, arguments));
}

void Session::announce(const Client& client, const std::string& key, const std::vector<std::string>& arguments) {
    send(client, Command::ANNOUNCEMENT, announcement(key, arguments));
}

// The identity may come back empty when the random source fails. sendWorld() sends the one that is
// current when it is called.
void Session::renewGameIdentity() { gameIdentity = seatsecret::makeIdentity(); }

void Session::sendWorld(const Client& client) {
    // A negative number means that the client has no player: it gets the world but no
    // CONTROLLER_ID. Otherwise the ID is queued ahead of the world and travels as one byte.
    if (client.player >= 0) {
        orvek::core::Packet controller;
        // The seat's secret follows the player's ID, and the game's identity
        // the secret; a reader of what comes before stops before them.
        controller << static_cast<unsigned char>(client.player) << client.seatSecret << gameIdentity;
        send(client, Command::CONTROLLER_ID, controller);
    }
    orvek::core::Packet stream;
    world.getSerializer().serializeWorld(stream);
    send(client, Command::WORLD, stream);
}

// Ends a connection but lets the messages already queued for it go out first, so a refusal sent
// just before still reaches the client. The session forgets the client at once, and whatever else
// arrives from the connection finds no entry and is ignored.
void Session::close(unsigned int connection) {
    if (getClient(connection) == nullptr) {
        return;
    }
    tcp.closeAfterSending(connection);
    disconnected(connection);
}

// Ends a connection without waiting for its queued messages. While replacing is set,
// disconnected() does not end the game even if this was the last joined client.
void Session::drop(unsigned int connection) {
    if (getClient(connection) == nullptr) {
        return;
    }
    tcp.disconnect(static_cast<int>(connection));
    replacing = true;
    disconnected(connection);
    replacing = false;
}

// Only logs the refusal; telling the client or closing the connection is left to the caller. Lines
// about callers that have not joined go through logRepeated(), under a kind that includes the
// command and the reason, while those about joined players are written directly.
void Session::refuse(const Client& client, unsigned short command, const std::string& reason) const {
    if (client.name.empty()) {
        logRepeated("refused " + Command::getName(command) + ": " + reason, client.host,
                    "Refused " + Command::getName(command) + " from connection " + std::to_string(client.connection) +
                        ": " + reason,
                    true);
        return;
    }
    ORVEK_WARNING("Refused " + Command::getName(command) + " from connection " + std::to_string(client.connection) +
                  " (\"" + client.name + "\"): " + reason);
}

// The order matters: messages come first, so a join that has arrived counts before the deadlines
// are checked, and sending comes last, so that what the steps before it have queued leaves in the
// same pass.
void Session::update(unsigned int milliseconds) {
    while (orvek::network::NetworkMessage message = tcp.getMessage(-1)) {
        if (message.getSenderID() < 0) {
            continue;
        }
        const auto connection = static_cast<unsigned int>(message.getSenderID());
        switch (message.getCommand()) {
        case orvek::network::ReservedCommand::CONNECTED:
            connected(connection);
            break;
        case orvek::network::ReservedCommand::DISCONNECTED:
            disconnected(connection);
            break;
        default:
            // The TCP layer's own commands (pings and their answers) are its business.
            if (message.getCommand() < Command::FIRST) {
                break;
            }
            // Looked up anew for each message, because an earlier one in this same loop may have
            // closed the connection. dispatch() runs only if count() returns true; after false the
            // Client is gone.
            if (Client* client = getClient(connection)) {
                if (count(*client)) {
                    dispatch(*client, message);
                }
            }
            break;
        }
    }
    closeLateJoiners();
    // What a flood left out of the log is told, even once it is over.
    repeated.flush(orvek::core::Clock::getTicks());
    chat->update(milliseconds);
    floodGuard->update(milliseconds);
    endIfAbandoned(milliseconds);
    if (phase == Phase::LOBBY) {
        lobby->update(milliseconds);
    } else {
        gameCommands->update(milliseconds);
    }
    // Comes after the lobby or the game has been advanced, so that the records of this pass are
    // flushed before the sending below.
    records->flush();
    if (publisher) {
        publisher->update(milliseconds);
    }
    tcp.sendMessages();
}

// Enters a new caller as a Client without a name. Its join deadline and its command count both
// start now, and its seat secret is made before it is known whether it will join.
void Session::connected(unsigned int connection) {
    const std::string address = tcp.getRemoteAddress(connection);
    const unsigned short port = tcp.getRemotePort(connection);
    if (address.empty() || port == 0) {
        // The caller reset its socket before it could be looked at: gone.
        logRepeated("reset as it came", std::string(),
                    "Connection " + std::to_string(connection) + " was reset as it came; dropped.", true);
        // No Client has been entered yet, so close() and drop() would return without doing
        // anything; the socket is ended directly.
        tcp.disconnect(static_cast<int>(connection));
        return;
    }
    Client client;
    client.connection = connection;
    client.countStart = orvek::core::Clock::getTicks();
    client.connectedAt = client.countStart;
    client.seatSecret = seatsecret::make();
    client.host = orvek::network::HostGroup::of(address);
    clients[connection] = client;
    logRepeated("came", client.host,
                "Connection from " + address + ":" + std::to_string(port) + " (connection " +
                    std::to_string(connection) + ").",
                false);
}

void Session::logRepeated(const std::string& kind, const std::string& host, const std::string& line,
                          bool warning) const {
    using Write = orvek::core::RepeatedLines::Write;
    const auto write = warning ? Write([](const std::string& text) { ORVEK_WARNING(text); })
                               : Write([](const std::string& text) { orvek::core::logger.logInfo(text); });
    repeated.log(kind, host, line, orvek::core::Clock::getTicks(), write);
}

void Session::warnLate(unsigned int connection, const std::string& host) {
    logRepeated("late", host,
                "Connection " + std::to_string(connection) + " did not join within " +
                    std::to_string(Session::JOIN_TIME_MAX) + " ms; closing it.",
                true);
}

void Session::closeLateJoiners() {
    const unsigned int now = orvek::core::Clock::getTicks();
    // The late ones are gathered first and closed afterwards, since close() erases from the table
    // that this loop walks.
    std::vector<unsigned int> late;
    for (const auto& [connection, client] : clients) {
        if (client.name.empty() && now - client.connectedAt > JOIN_TIME_MAX) {
            late.push_back(connection);
        }
    }
    for (const unsigned int connection : late) {
        // The warning comes before the close, which erases the entry that holds the host.
        warnLate(connection, clients[connection].host);
        close(connection);
    }
    // A connection whose arrival has not reached the session (its first
    // frames hold it back) is held to the same deadline.
    for (const unsigned int connection :
         unannounced.pass(tcp.getActiveConnectionIDs(), [&](unsigned int id) { return clients.count(id) != 0; }, now)) {
        warnLate(connection, orvek::network::HostGroup::of(tcp.getRemoteAddress(connection)));
        // These connections have no Client, so the TCP layer is told directly.
        tcp.disconnect(static_cast<int>(connection));
    }
}

// Ends a game that is not dedicated while nobody is joined, for one of two reasons: no first
// player came in time, or the client process that the server was started for is gone. It only sets
// finished; the rest of the pass still runs.
void Session::endIfAbandoned(unsigned int milliseconds) {
    if (options.dedicated || finished || !getJoinedClients().empty()) {
        return;
    }
    if (!hadClient) {
        waitedForPlayer += milliseconds;
        if (waitedForPlayer > options.firstJoinTimeMax) {
            orvek::core::logger.logInfo("No player has joined within " + std::to_string(options.firstJoinTimeMax) +
                                        " ms; the game ends.");
            finished = true;
            return;
        }
    }
    if (options.clientProcess == 0) {
        return;
    }
    // One long pass counts for no more than one interval, so the sum stays below two intervals
    // however long the pass took.
    sinceClientCheck += std::min(milliseconds, CLIENT_CHECK_INTERVAL);
    if (sinceClientCheck < CLIENT_CHECK_INTERVAL) {
        return;
    }
    sinceClientCheck = 0;
    // Its connections went with it: nobody can join any more. A process that
    // has taken its ID since started at another time.
    if (clientStartTime == 0 || orvek::core::Process::getStartTime(options.clientProcess) != clientStartTime) {
        orvek::core::logger.logInfo("The client process " + std::to_string(options.clientProcess) +
                                    " is gone; the game ends.");
        finished = true;
    }
}

// Takes a client out of the session. A connection ended by close() or drop() may be reported again
// by the TCP layer; by then its entry is gone and the call returns early.
void Session::disconnected(unsigned int connection) {
    unannounced.forget(connection);
    Client* client = getClient(connection);
    if (client == nullptr) {
        return;
    }
    if (!client->name.empty()) {
        // The lobby or the game gives the player up while the Client still exists, so this has to
        // come before the erase.
        if (phase == Phase::LOBBY) {
            lobby->leave(*client);
        } else {
            gameCommands->leave(*client);
        }
    }
    const std::string line = "Connection " + std::to_string(connection) + " closed.";
    if (client->name.empty()) {
        // A caller that never joined: a flood's, often.
        logRepeated("closed", client->host, line, false);
    } else {
        orvek::core::logger.logInfo(line);
    }
    clients.erase(connection);
    // Checked after the erase, so that the leaving client no longer counts as joined. Without
    // hadClient, a caller that gave up before joining would end a game still waiting for its first
    // player.
    if (!options.dedicated && hadClient && !finished && !replacing && getJoinedClients().empty()) {
        orvek::core::logger.logInfo("The last player has left.");
        finished = true;
    }
}

// Counts commands in windows of one second; a window starts anew with the first command that comes
// 1000 ms or more after the last start. Returns false when the connection has been closed, and the
// caller must not touch the Client then.
bool Session::count(Client& client) {
    const unsigned int now = orvek::core::Clock::getTicks();
    if (now - client.countStart >= 1000) {
        client.countStart = now;
        client.commandCount = 0;
    }
    // The count is raised before it is compared: with a limit of 50, the 50th command of a window
    // would pass and the 51st would close the connection.
    if (++client.commandCount > COMMANDS_PER_SECOND_MAX) {
        ORVEK_WARNING("Connection " + std::to_string(client.connection) + " floods the server with commands; closing it.");
        // The guard is told before the close, while the Client can still be read.
        floodGuard->flooded(client);
        close(client.connection);
        return false;
    }
    return true;
}

// Takes a connection through its stages: first a compatible VERSION, then PLAYER_NAME, then
// everything else. Each branch that closes the connection returns at once, because the Client no
// longer exists.
void Session::dispatch(Client& client, orvek::network::NetworkMessage& message) {
    const unsigned short command = message.getCommand();
    if (!client.versionAccepted) {
        tarsune::core::Version version("", "", "", "");
        if (command == Command::VERSION) {
            version.deserialize(message);
        }
        // The payload is checked before the versions are compared, so a malformed one is never
        // judged by what was half read.
        if (command != Command::VERSION || !message.isGood() || !tarsune::core::Version::isCompatible(version)) {
            refuse(client, command, "the connection must begin with a compatible VERSION.");
            sendServerInfo(client, "IncompatibleVersion");
            close(client.connection);
            return;
        }
        client.versionAccepted = true;
        return;
    }
    if (command == Command::PLAYER_NAME) {
        std::string name;
        message >> name;
        // The secret of a seat the client held before, when it has one.
        std::string secret;
        // The secret is optional: it is read only when something follows the name, so a join with
        // a name alone is well formed and leaves the secret empty.
        if (message.isGood() && message.getRemaining() > 0) {
            message >> secret;
        }
        if (!message.isGood() || !client.name.empty()) {
            refuse(client, command, message.isGood() ? "the client has joined already." : "malformed payload.");
            return;
        }
        if (name.empty()) {
            // An empty name marks a client that has not joined, so the lobby is given a name in
            // its place.
            name = "Player";
        }
        // A single-player game takes only the client that started its server.
        if (options.clientProcess != 0 &&
            !LocalPeer::holdsConnection(options.clientProcess, tcp.getRemotePort(client.connection),
                                        tcp.getLocalPort(client.connection))) {
            refuse(client, command, "the game takes only the client that started it.");
            sendServerInfo(client, "ServerFull");
            close(client.connection);
            return;
        }
        // A join that names a seat of this game is the seat's player: no
        // rate or bar of its host holds it. Another host's other joins are
        // held to a rate of their own, whatever names they give, and a host
        // that kept flooding waits a while.
        const bool namesSeat = lobby->namesSeat(secret);
        if (!namesSeat) {
            if (const std::optional<std::string> refusal = floodGuard->admitJoin(client)) {
                refuse(client, command, "the caller's host may not join now (" + *refusal + ").");
                sendServerInfo(client, *refusal);
                close(client.connection);
                return;
            }
        }
        // A player from the moment the join is taken: its slot is never
        // given up to a caller. One that has given its slot up already is
        // gone, and its loss is on the way.
        if (!tcp.settle(client.connection)) {
            refuse(client, command, "the connection gave its slot up before its join was taken.");
            return;
        }
        // An empty result means that the join was taken; otherwise it is the key of the message
        // that tells the client why not.
        if (const std::optional<std::string> refusal = lobby->join(client, name, secret)) {
            // Undoes the settling above, since this connection did not become a player's after
            // all.
            tcp.setSettled(client.connection, false);
            sendServerInfo(client, *refusal);
            close(client.connection);
            return;
        }
        // From now on the limit for the first join no longer applies, and the loss of the last
        // player can end the game.
        hadClient = true;
        return;
    }
    if (client.name.empty()) {
        refuse(client, command, "the client has not joined.");
        return;
    }
    if (command == Command::CHAT || command == Command::CHAT_COMMAND) {
        chat->handle(client, message);
        return;
    }
    // The phase picks the one handler that sees the command. False means that it does not know the
    // command; this is logged and the connection stays open.
    const bool taken = phase == Phase::LOBBY ? lobby->handle(client, message) : gameCommands->handle(client, message);
    if (!taken) {
        refuse(client, command, phase == Phase::LOBBY ? "not a command of the lobby." : "not a command of the game.");
    }
}

} // namespace tarsune::server
