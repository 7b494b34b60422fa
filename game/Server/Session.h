#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/RepeatedLines.h"
#include "game/Network/ArrivalDeadline.h"
#include "game/Server/Client.h"

namespace orvek::core {
class Packet;
}
namespace orvek::network {
class NetworkMessage;
}
namespace orvek::network::tcp {
class Client;
class Server;
} // namespace orvek::network::tcp
namespace tarsune::world {
class World;
}

namespace tarsune::server {

class Chat;
class FloodGuard;
class GameCommands;
class Lobby;
class Publisher;
class RecordBroadcaster;

// The running game server between its TCP server and its world: the table of
// clients, the phase of the game, the parts that take the commands of each
// phase, and the sending of commands to clients. Everything runs on the one
// thread that calls update; the world is never touched from elsewhere.
class Session {
public:
    // Milliseconds a non-dedicated server waits for its first player: after
    // that the client it was started for is not coming, and the server ends.
    static constexpr unsigned int FIRST_JOIN_TIME_MAX = 60000;
    // Milliseconds between two looks at whether the client process still runs.
    static constexpr unsigned int CLIENT_CHECK_INTERVAL = 250;

    struct Options {
        // "--development": the admin's chat commands reach the world's debug commands.
        bool development = false;
        // Without "--no-dedicated" the server keeps running with no client.
        bool dedicated = true;
        // Whether the game is one for several computers; the world's
        // parameters say so whatever a client or a saved game sends.
        bool multiplayer = true;
        // "--client=PID": the process whose connections alone may join; 0
        // takes any. A non-dedicated server ends when that process is gone
        // and no player is seated.
        int clientProcess = 0;
        // A non-dedicated server that no player has joined within this many
        // milliseconds ends.
        unsigned int firstJoinTimeMax = FIRST_JOIN_TIME_MAX;
    };

    enum class Phase { LOBBY, GAME };

    // Commands a client may send in one second before its connection is closed.
    static constexpr unsigned int COMMANDS_PER_SECOND_MAX = 500;
    // Milliseconds a connection has to send VERSION and PLAYER_NAME before it
    // is closed, so that idle callers cannot hold every slot.
    static constexpr unsigned int JOIN_TIME_MAX = 5000;

    Session(tarsune::world::World& world, orvek::network::tcp::Server& tcp, const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    tarsune::world::World& getWorld() const { return world; }
    orvek::network::tcp::Server& getTCP() const { return tcp; }
    const Options& getOptions() const { return options; }
    Phase getPhase() const { return phase; }
    void setPhase(Phase value) { phase = value; }

    Lobby& getLobby() const { return *lobby; }
    GameCommands& getGameCommands() const { return *gameCommands; }
    RecordBroadcaster& getRecords() const { return *records; }
    Chat& getChat() const { return *chat; }
    FloodGuard& getFloodGuard() const { return *floodGuard; }
    // The identity of the game this session runs: random hexadecimal digits
    // (seatsecret::makeIdentity), sent with every seat's secret and to the
    // master server, so that a client tells a seat of this game from one of
    // an earlier game on the same address and port. A saved game loaded in
    // the lobby is another game and gets a new one; the players it seats
    // learn it with their worlds. A load in a running game keeps it, as its
    // players keep their seats.
    const std::string& getGameIdentity() const { return gameIdentity; }
    void renewGameIdentity();
    // Null unless the server publishes itself (setPublisher).
    Publisher* getPublisher() const { return publisher.get(); }
    void setPublisher(std::unique_ptr<Publisher> value);

    // Clients by connection ID; a client is in the table from CONNECTED to
    // DISCONNECTED (or until the server closes it).
    std::map<unsigned int, Client>& getClients() { return clients; }
    Client* getClient(unsigned int connection);
    // The joined client that controls the player, or null.
    Client* getClientOfPlayer(unsigned int player);
    // Joined clients (with a name) in connection order.
    std::vector<Client*> getJoinedClients();

    // Queues a command for one client, for every joined client, or for the
    // client of a player (nothing when no client controls it). Queued
    // commands leave at the end of update, in the order they were queued.
    void send(const Client& client, unsigned short command, const orvek::core::Packet& payload);
    void sendToAll(unsigned short command, const orvek::core::Packet& payload);
    void sendToPlayer(unsigned int player, unsigned short command, const orvek::core::Packet& payload);
    // SERVER_INFO with a key of the "Messages/" table.
    void sendServerInfo(const Client& client, const std::string& key);
    // The key, then why, for the player to read: the reason's messages
    // without their throw sites, at most REASON_BYTES_MAX bytes.
    void sendServerInfo(const Client& client, const std::string& key, const std::string& reason);
    static constexpr std::size_t REASON_BYTES_MAX = 400;
    // ANNOUNCEMENT: a key of the "Messages/" table and its arguments, to
    // everyone or to one client.
    void announce(const std::string& key, const std::vector<std::string>& arguments = {});
    void announce(const Client& client, const std::string& key, const std::vector<std::string>& arguments = {});
    // Sends CONTROLLER_ID with the client's player (when it has one) and the
    // whole world (WORLD).
    void sendWorld(const Client& client);
    // Sends what is queued for the client, then closes its connection and
    // takes it out of the table as if it had left. Never waits for the
    // client: its connection goes once the last write is done.
    void close(unsigned int connection);
    // Takes the connection as lost now, as at its ping deadline: it is
    // closed at once, nothing more is sent to it, and its client leaves.
    // A seat's player who is back on another connection takes its place;
    // a non-dedicated server does not end for it.
    void drop(unsigned int connection);

    // A refused command: logged with the sender and the reason; nothing
    // changes. The refusals of a caller that has not joined are a stranger's,
    // which a flood repeats at every call: they are logged as repeated lines
    // of their host.
    void refuse(const Client& client, unsigned short command, const std::string& reason) const;
    // A line of the log of a kind that a flood of one host repeats: written
    // once an interval with the count of the others (RepeatedLines).
    void logRepeated(const std::string& kind, const std::string& host, const std::string& line, bool warning) const;

    // One pass of the main loop: takes every waiting message and hands it to
    // the part of the current phase, updates the parts with the elapsed
    // milliseconds, sends the world's changes and everything queued.
    void update(unsigned int milliseconds);
    // True once a non-dedicated server has had a joined client and the last
    // joined one left, once no player has joined it within
    // Options::firstJoinTimeMax, or once its client process is gone while no
    // player is seated (the reason is logged).
    bool isFinished() const { return finished; }

private:
    void connected(unsigned int connection);
    void disconnected(unsigned int connection);
    void dispatch(Client& client, orvek::network::NetworkMessage& message);
    // Counts the client's command; false (and the connection closed) when it floods.
    bool count(Client& client);
    // Closes the connections that have not joined in time, those the
    // session has not been told of yet included.
    void closeLateJoiners();
    // Ends a non-dedicated server without a seated player whose first player
    // has not come in time or whose client process is gone.
    void endIfAbandoned(unsigned int milliseconds);
    void warnLate(unsigned int connection, const std::string& host);

    tarsune::world::World& world;
    orvek::network::tcp::Server& tcp;
    Options options;
    Phase phase = Phase::LOBBY;
    std::map<unsigned int, Client> clients;
    // Connections of the TCP server that are not (yet) clients.
    tarsune::network::ArrivalDeadline unannounced{JOIN_TIME_MAX};
    std::unique_ptr<RecordBroadcaster> records;
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<GameCommands> gameCommands;
    std::unique_ptr<Chat> chat;
    std::unique_ptr<FloodGuard> floodGuard;
    std::unique_ptr<Publisher> publisher;
    // What is left of the log's lines is bookkeeping of the log alone.
    mutable orvek::core::RepeatedLines repeated;
    // When the client process started (Options::clientProcess), to tell it
    // from a later process under its ID; 0 when it was gone already.
    unsigned long long clientStartTime;
    std::string gameIdentity;
    bool hadClient = false;
    // While a connection is dropped for its seat's new one.
    bool replacing = false;
    bool finished = false;
    // Milliseconds of updates before the first join.
    unsigned long long waitedForPlayer = 0;
    // Milliseconds of updates since the client process was last looked at.
    unsigned int sinceClientCheck = CLIENT_CHECK_INTERVAL;
};

} // namespace tarsune::server
