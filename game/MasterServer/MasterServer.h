#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "game/MasterServer/GameList.h"
#include "game/Network/ArrivalDeadline.h"

namespace orvek::network {
class NetworkMessage;
}
namespace orvek::network::tcp {
class Server;
}

namespace tarsune::masterserver {

// The master server's conversation with its peers over its TCP server: a
// connection begins with a compatible VERSION; then GAME_LIST with one
// server description registers (or refreshes) the connection's game, and an
// empty GAME_LIST asks for the list of every registered game, answered by
// GAME_LIST and then GAME_IDENTITIES. GAME_IDENTITY gives the connection's
// listed game its identity. A game leaves
// the list with its connection. Refused commands are logged and change
// nothing; a peer that floods, or sends no VERSION in time, is closed. As the
// relay, the layer introduces only peers whose game is listed. Everything runs on the thread that
// calls update.
class MasterServer {
public:
    // Commands a peer may send in one second (keep-alive pings included)
    // before its connection is closed.
    static constexpr unsigned int COMMANDS_PER_SECOND_MAX = 50;
    // How long a refused peer keeps its connection so that the reason
    // (SERVER_INFO) can leave first.
    static constexpr unsigned long long CLOSE_DELAY = 500;
    // Milliseconds a peer has to send its VERSION before it is closed, so
    // that idle callers cannot hold every slot.
    static constexpr unsigned long long VERSION_TIME_MAX = 5000;
    // The most connections one address may hold: a host that opens many
    // leaves the rest of the table to everyone else.
    static constexpr unsigned int CONNECTIONS_PER_ADDRESS = 16;

    explicit MasterServer(orvek::network::tcp::Server& tcp, std::size_t entriesMax = GameList::ENTRIES_MAX);
    MasterServer(const MasterServer&) = delete;
    MasterServer& operator=(const MasterServer&) = delete;

    // Takes every waiting message, answers, closes the peers whose time is
    // up and sends what is queued.
    void update();

    const GameList& getGameList() const { return games; }

private:
    struct Peer {
        bool versionAccepted = false;
        // Set when the peer is to be closed: no command is taken any more,
        // and the connection goes at this time.
        unsigned long long closeAt = 0;
        unsigned int commandCount = 0;
        unsigned long long countStart = 0;
        unsigned long long connectedAt = 0;
    };

    void connected(unsigned int connection, unsigned long long now);
    void disconnected(unsigned int connection);
    void handle(unsigned int connection, Peer& peer, orvek::network::NetworkMessage& message, unsigned long long now);
    void registerGame(unsigned int connection, orvek::network::NetworkMessage& message);
    // GAME_IDENTITY: binds the identity to the connection's own listed game.
    void claimIdentity(unsigned int connection, orvek::network::NetworkMessage& message);
    // Logs the refusal; with a key, tells the peer with SERVER_INFO.
    void refuse(unsigned int connection, unsigned short command, const std::string& reason,
                const std::string& key = std::string());
    void sendServerInfo(unsigned int connection, const std::string& key);
    // Ends the connection now, without a word to the peer.
    void close(unsigned int connection);

    orvek::network::tcp::Server& tcp;
    GameList games;
    std::map<unsigned int, Peer> peers;
    // Connections of the TCP server that are not (yet) peers here.
    tarsune::network::ArrivalDeadline unannounced{static_cast<unsigned int>(VERSION_TIME_MAX)};
};

} // namespace tarsune::masterserver
