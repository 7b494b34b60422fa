#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "game/Server/PlayerNames.h"

namespace orvek::core {
class Packet;
}
namespace orvek::network {
class NetworkMessage;
}
namespace tarsune::world {
class Player;
}

namespace tarsune::server {

struct Client;
class Session;

// The lobby phase: joining, player slots and factions, the world parameters,
// readiness and the countdown, starting a new game, and loading saved games
// (started at once or set up in the lobby).
//
// Every command is checked before it changes anything; a refused command is
// logged through Session::refuse and leaves the lobby as it was. Changes
// reach every joined client as RECORDS.
class Lobby {
public:
    // The countdown's length once every human player is ready.
    static constexpr unsigned int COUNTDOWN_MILLISECONDS = 5000;
    // The longest player name kept from PLAYER_NAME, in bytes.
    static constexpr std::size_t NAME_LENGTH_MAX = playernames::LENGTH_MAX;

    explicit Lobby(Session& session);
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // PLAYER_NAME in any phase (a client joins a running game too), with
    // the seat's secret the client was given before, if any. A client that
    // names the secret of a seat held in a running game takes that player
    // back (the others are told); any other takes the first open player,
    // under its name or, when a seated player goes by it already (in any
    // case), under the name numbered. The key of the SERVER_INFO that
    // refuses the client ("SeatHeld" when the running game has no open
    // player but holds one under that name, "ChatFloodBarred" for a name
    // closed for flooding the chat a moment ago, else "ServerFull"), none
    // when it joined). A client that names the secret of a seat whose
    // client is still joined (its connection not yet noticed as lost) takes
    // the seat at once: the old connection is closed and taken as lost, as
    // at its deadline, first. A refused client whose secret names no seat
    // of this game is told "SeatUnknown" in place of "SeatHeld" and
    // "ServerFull": its secret is of no use any more.
    std::optional<std::string> join(Client& client, const std::string& name, const std::string& secret = {});
    // Whether the secret names a seat of this game: one held in the running
    // game for the player who left it, or a joined client's.
    bool namesSeat(const std::string& secret);
    // The human of the running game's player has left; the computer player
    // that takes over holds the seat for them, for the client that names the
    // secret of the seat (the one the leaving client was given).
    void holdSeat(const tarsune::world::Player& player, const std::string& name, const std::string& secret);
    // Commands of the lobby phase; false when the command is none of the
    // lobby's (the session refuses it).
    bool handle(Client& client, orvek::network::NetworkMessage& message);
    // The client left while the lobby was open: its slot is freed.
    void leave(Client& client);
    // The countdown.
    void update(unsigned int milliseconds);
    // A new lobby: the world's defaults and six open players with IDs 0 to 5.
    void reset();

    bool isCountingDown() const { return counting; }
    // Every human player is ready and more than one non-native player is
    // controlled: the countdown runs while this holds.
    bool canStart() const;
    // Starts the game now: a new world is created (a loaded one is kept),
    // START_GAME goes to every joined client but the one given (which asked
    // for the game itself), then the whole world and WORLD_COMPLETE to each.
    void start(const Client* starter = nullptr);
    // A saved game from the admin (the uncompressed file: header, then the
    // whole world): the world is replaced by it, the sender takes the
    // header's player and the other joined clients the other human players;
    // then it starts now or waits in the lobby. The reason of a refusal,
    // none when it was loaded; a refused game leaves the lobby as it was.
    // A load the running game handed over (fromGame) tells the sender first,
    // with GameLoadedInLobby, that its game screen gives way to the lobby.
    std::optional<std::string> load(Client& client, orvek::network::NetworkMessage& message, bool startNow,
                                    bool fromGame = false);

private:
    // Each returns the reason of a refusal, none when the command was applied.
    std::optional<std::string> setFaction(Client& client, orvek::network::NetworkMessage& message);
    std::optional<std::string> setSlot(Client& client, orvek::network::NetworkMessage& message);
    std::optional<std::string> setParameters(Client& client, orvek::network::NetworkMessage& message);
    std::optional<std::string> toggleReady(Client& client);
    std::optional<std::string> resetWorld(Client& client);
    // The lobby changes that need admin rights, a new world and no countdown.
    std::optional<std::string> checkLobbyChange(const Client& client, bool adminOnly) const;

    // A non-native player that neither a human nor the computer controls.
    static bool isOpen(const tarsune::world::Player& player);
    tarsune::world::Player* getFirstOpenPlayer() const;
    // The player held for the human who left it with the secret, which no
    // joined client controls and the computer still plays; forgets the hold.
    tarsune::world::Player* takeHeldSeat(const std::string& secret);
    // The joined client other than the one given whose seat the secret
    // names, or null.
    Client* findSeatedBySecret(const std::string& secret, const Client* joining);
    // Whether a joined client other than the one given, or a held seat,
    // goes by a name alike with this one.
    bool isNameSeated(const std::string& name, const Client& joining) const;
    // Gives the client the player and sends it its player and the world.
    void take(Client& client, tarsune::world::Player& player);
    // The earliest joined client other than the one leaving becomes admin.
    void passAdmin(const Client& leaving);
    // The client took back the host's seat of a game its own client
    // started (a server that is not dedicated): it administers the game
    // again, and whoever did meanwhile no longer does. The others are sent
    // the changed players; the client learns it from its world.
    void restoreHostAdmin(Client& client, tarsune::world::Player& player);

    // Each human player's latency is the last round trip of its client's
    // connection (the TCP layer pings every connection once a second); a
    // value that shows another whole millisecond goes to everyone in the
    // player's record, while more than one client has joined.
    void refreshLatencies();

    // RECORDS to every joined client (but the one given) with one record.
    void sendRecords(const orvek::core::Packet& records, const Client* except = nullptr);
    void sendPlayer(tarsune::world::Player& player, const Client* except = nullptr);
    void sendParameters();

    Session& session;
    // The players of a running game held for the humans who left them, by
    // player ID: the name each human played under and the seat's secret.
    struct HeldSeat {
        std::string name;
        std::string secret;
    };
    std::map<unsigned int, HeldSeat> heldSeats;
    bool counting = false;
    unsigned int countdown = 0;
    // The seat of the admin at the game's start on a server that is not
    // dedicated: the host's, whose client started the server. -1 before.
    int hostSeat = -1;
};

} // namespace tarsune::server
