/*
 * Seats connected clients in the players of a world, carries out their requests while the game is
 * set up, and turns the lobby into a running game. A request enters through handle, which passes
 * it to one method per command; that method returns a refusal text for the sender or changes the
 * world and sends the result out. A client is tied to its player by client.player, a player ID or
 * -1, and the admin flag stands on both, so the two are changed together. update drives the
 * countdown that ends in start. Seats held for absent players are kept by player ID and given back
 * in join to whoever shows the matching secret.
 */
#include "game/Server/Lobby.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include <boost/regex.hpp>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Core/RegEx.h"
#include "game/Core/Version.h"
#include "game/Server/Chat.h"
#include "game/Server/Client.h"
#include "game/Server/FloodGuard.h"
#include "game/Server/RecordBroadcaster.h"
#include "game/Server/SeatSecret.h"
#include "game/Server/Session.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::server {

using tarsune::core::Command;
using tarsune::world::Player;
using tarsune::world::PlayerManager;
using tarsune::world::Serializer;

namespace {

// Slot kinds of SET_PLAYER_SLOT: 0 open, 1 closed, 2 + d a computer player of
// difficulty d.
constexpr unsigned int SLOT_OPEN = 0;
constexpr unsigned int SLOT_CLOSED = 1;
// The difficulty travels in the same number as the kind: setSlot turns kind 4 into a computer
// player of difficulty 4 - 2 = 2 and refuses whatever is above 2 + DIFFICULTY_MAX.
constexpr unsigned int SLOT_COMPUTER = 2;

// The parameter widens the unsigned char IDs and kinds read from packets, so that toString gets an
// unsigned int and not a character type.
std::string number(unsigned int value) {
    return orvek::core::toString(value);
}

// The payload was read whole and nothing is left over.
bool readWhole(const orvek::core::Packet& packet) {
    return packet.isGood() && packet.getRemaining() == 0;
}

// Open players count too: a seat nobody has taken still uses up one of the NON_NATIVE_PLAYERS_MAX
// places that setSlot checks against. The table can have null entries, which are skipped.
unsigned int countNonNative(const PlayerManager& players) {
    unsigned int count = 0;
    for (const Player* player : players.getItems()) {
        if (player != nullptr && !player->isNative()) {
            ++count;
        }
    }
    return count;
}

// Clears both control flags, which is what isOpen looks at. Faction and difficulty are left alone,
// so a caller who wants the seat wholly fresh clears the faction itself, as leave does. Nothing is
// sent from here; the caller has to send the player or the world afterwards.
void makeOpen(Player& player) {
    player.setHumanControlled(false);
    player.setAIControlled(false);
    player.setAdmin(false);
    player.setReady(false);
    player.setName("");
    player.setPing(0.0);
}

// What a lobby holds of a new world: its parameters and its players'
// settings, to put back when a saved game is refused after the world had to
// be emptied for it.
class LobbySnapshot {
public:
    explicit LobbySnapshot(tarsune::world::World& world) {
        world.getSerializer().serializeWorldParameters(parameters);
        for (const Player* player : world.getPlayerManager().getItems()) {
            if (player != nullptr) {
                // The values are matched to the fields of Settings by position. A computer
                // player's name is not kept: it is stored as empty and comes back empty.
                players.push_back({player->getID(), player->isAIControlled() ? std::string() : player->getName(),
                                   player->getFactionName(), player->isAdmin(), player->isHumanControlled(),
                                   player->isAIControlled(), player->isReady(), player->getDifficulty()});
            }
        }
    }

    // Empties the world first, then puts back the parameters and the players. The players get
    // their old IDs, so the client.player of each seated client still names the same seat. The
    // clients themselves are not touched, which is why load may call this only before it has moved
    // anyone to another player.
    void restore(tarsune::world::World& world) const {
        world.destroy(true);
        // Reading moves a packet's decode position. The stored packet is left as it is and a fresh
        // one with the same data is read; its first byte is the record kind, which has to be taken
        // off before the parameters can be deserialized.
        orvek::core::Packet copy(parameters.getData());
        unsigned char kind = 0;
        copy >> kind;
        world.getParameters().deserialize(copy, Serializer::Pass::FULL);
        world.getParameters().setTurn(0);
        for (const Settings& settings : players) {
            Player* player = world.getPlayerManager().create(world, settings.id, settings.name);
            // An empty name stands for a player without a faction, the state that the choice
            // "Random" leaves behind, so it is turned into a null faction and not looked up.
            player->setFaction(settings.faction.empty() ? nullptr
                                                        : world.getFactionManager().contains(settings.faction));
            player->setAdmin(settings.admin);
            player->setHumanControlled(settings.human);
            player->setAIControlled(settings.computer);
            player->setReady(settings.ready);
            player->setDifficulty(settings.difficulty);
        }
    }

private:
    // Filled by a braced list in the constructor of LobbySnapshot. A field added or moved here has
    // to be added or moved there too, because bools next to each other would be swapped without a
    // compile error.
    struct Settings {
        unsigned int id;
        std::string name;
        std::string faction;
        bool admin;
        bool human;
        bool computer;
        bool ready;
        unsigned int difficulty;
    };
    orvek::core::Packet parameters;
    std::vector<Settings> players;
};

} // namespace

Lobby::Lobby(Session& session) : session(session) {}

Lobby::~Lobby() = default;

// There is no flag for an open seat; it is a non-native player that neither a human nor the
// computer controls. A closed slot is something else: it has no player object at all.
bool Lobby::isOpen(const Player& player) {
    return !player.isNative() && !player.isHumanControlled() && !player.isAIControlled();
}

// Takes the first open seat in table order and returns null when there is none. The seat is not
// reserved, so it stays open until the caller sets a control flag.
Player* Lobby::getFirstOpenPlayer() const {
    for (Player* player : session.getWorld().getPlayerManager().getItems()) {
        if (player != nullptr && isOpen(*player)) {
            return player;
        }
    }
    return nullptr;
}

// Builds a default lobby with every non-native seat open. The connections stay, but afterwards no
// client has a seat or the admin flag, so a caller who wants them seated notes the admin before
// the call and seats the clients again after it.
void Lobby::reset() {
    heldSeats.clear();
    tarsune::world::World& world = session.getWorld();
    world.destroy(true);
    world.getParameters().reset();
    world.getParameters().setMultiplayer(session.getOptions().multiplayer);
    PlayerManager& players = world.getPlayerManager();
    for (unsigned int id = 0; id < static_cast<unsigned int>(tarsune::world::World::NON_NATIVE_PLAYERS_MAX); ++id) {
        players.create(world, id, "");
    }
    // The old IDs named players of the world just destroyed. All clients of the session are gone
    // through here, not only the joined ones.
    for (auto& [connection, client] : session.getClients()) {
        client.player = -1;
        client.admin = false;
    }
    counting = false;
    countdown = 0;
    // Whatever was recorded up to here is dropped; clients seated after a reset get the whole
    // world through take.
    session.getRecords().clear();
}

// Returns nothing when the client has been seated, otherwise the key of the message that tells why
// not. The seat is sought in a fixed order: the one reclaimed from a lost connection, the one held
// for this secret, the first open one. Only when seat and name are both settled are client and
// player changed.
std::optional<std::string> Lobby::join(Client& client, const std::string& name, const std::string& secret) {
    tarsune::world::World& world = session.getWorld();
    PlayerManager& players = world.getPlayerManager();
    // A session that never had a lobby (no player at all in a new world) opens one.
    if (session.getPhase() == Session::Phase::LOBBY && world.isNew() && players.getPlayerCount() == 0) {
        reset();
    }
    const std::string asked = playernames::clean(name);
    const std::string address = session.getTCP().getRemoteAddress(client.connection);
    // Comes before the search by secret, so that a joiner who is turned away here has not cost the
    // seat's old connection its place.
    if (session.getChat().isBarred(address, asked)) {
        orvek::core::logger.logInfo("\"" + asked + "\" flooded the chat a moment ago; not seated.");
        return std::string("ChatFloodBarred");
    }
    Player* player = nullptr;
    bool returning = false;
    // The seat's player is back while his old connection still stands (a
    // frozen machine, a lost path, a client killed while its packets were
    // stuck): the old one goes now as at its deadline, and the seat is his.
    int reclaimed = -1;
    if (Client* old = findSeatedBySecret(secret, &client)) {
        // The seat number is read before the drop, after which the old client is not used again.
        reclaimed = old->player;
        orvek::core::logger.logInfo("A client with the secret of seat " + number(static_cast<unsigned int>(reclaimed)) +
                                    " has come; the seat's connection " + std::to_string(old->connection) +
                                    " is taken as lost.");
        session.drop(old->connection);
    }
    // In the lobby the freed seat is sought by its ID, so the player gets the same one back. If it
    // is gone or not open after the drop, the player stays null and the first open seat is taken
    // instead.
    if (session.getPhase() == Session::Phase::LOBBY && reclaimed >= 0) {
        Player* freed = players.contains(static_cast<unsigned int>(reclaimed));
        player = freed != nullptr && isOpen(*freed) ? freed : nullptr;
    }
    if (session.getPhase() == Session::Phase::GAME) {
        // takeHeldSeat removes the entry from heldSeats. From here on, each way out that does not
        // seat the client has to put it back with holdSeat, or the player could not return later.
        player = takeHeldSeat(secret);
        returning = player != nullptr;
        // The seat's player flooded the chat a moment ago, under whatever
        // name: the seat stays held, the computer plays on.
        if (returning && session.getChat().isSeatBarred(player->getID())) {
            holdSeat(*player, player->getName(), secret);
            orvek::core::logger.logInfo("The player of seat " + number(player->getID()) +
                                        " flooded the chat a moment ago; not seated.");
            return std::string("ChatFloodBarred");
        }
    }
    if (player == nullptr) {
        player = getFirstOpenPlayer();
    }
    if (player == nullptr) {
        // No seat is free. When the wanted name resembles that of a held seat, the joiner is told
        // about the seat and not that the server is full: "SeatHeld" if no secret was given,
        // "SeatUnknown" if the one given matched nothing.
        for (const auto& [id, held] : heldSeats) {
            if (playernames::alike(held.name, asked)) {
                orvek::core::logger.logInfo("The seat of \"" + asked +
                                            "\" is held for the player who left it; a client without its secret "
                                            "does not take it.");
                return std::string(secret.empty() ? "SeatHeld" : "SeatUnknown");
            }
        }
        orvek::core::logger.logInfo("No open player for \"" + asked + "\".");
        return std::string(secret.empty() ? "ServerFull" : "SeatUnknown");
    }
    // A returning player can get the old name back, because the held entry, which would count as a
    // use of that name, has already been removed by takeHeldSeat.
    const std::string seated =
        playernames::unique(asked, [&](const std::string& candidate) { return isNameSeated(candidate, client); });
    // The first check was made for the name asked for. If unique had to alter it, the altered name
    // has not been checked yet.
    if (seated != asked && session.getChat().isBarred(address, seated)) {
        if (returning) {
            // The seat stays held: the computer plays on.
            holdSeat(*player, player->getName(), secret);
        }
        return std::string("ChatFloodBarred");
    }
    // What the others have not been sent yet goes out now: the joiner's
    // world below already holds it, and the joiner is not among the joined
    // clients of this flush.
    session.getRecords().flush();
    client.name = seated;
    // The joiner becomes admin when no other joined client is. The first client in an empty lobby
    // gets the flag this way, and so does the next one to come after a time without an admin.
    bool hasAdmin = false;
    for (Client* other : session.getJoinedClients()) {
        hasAdmin = hasAdmin || (other != &client && other->admin);
    }
    client.admin = !hasAdmin;
    // Has to run before the player's admin flag is copied from the client below, since it may
    // still set client.admin.
    if (returning && !client.admin) {
        restoreHostAdmin(client, *player);
    }
    player->setHumanControlled(true);
    player->setAIControlled(false);
    player->setReady(false);
    player->setName(client.name);
    player->setAdmin(client.admin);
    orvek::core::logger.logInfo("\"" + client.name + "\" " + (returning ? "took back" : "joined as") + " player " +
                                number(player->getID()) + (client.admin ? " (admin)." : "."));
    if (session.getPhase() == Session::Phase::GAME) {
        // A running game: the client goes straight to the world screen.
        client.player = static_cast<int>(player->getID());
        session.send(client, Command::START_GAME, orvek::core::Packet());
        session.sendWorld(client);
        session.send(client, Command::WORLD_COMPLETE, orvek::core::Packet());
        // The joiner is left out because the world it has just been sent already shows it in the
        // seat. The same holds for the lobby's sendPlayer below.
        sendPlayer(*player, &client);
        if (returning) {
            for (Client* other : session.getJoinedClients()) {
                if (other != &client) {
                    session.announce(*other, "PlayerReturned", {client.name});
                }
            }
        }
        return std::nullopt;
    }
    take(client, *player);
    sendPlayer(*player, &client);
    return std::nullopt;
}

// There is one entry per player ID; holding a seat again replaces the name and secret stored
// before.
void Lobby::holdSeat(const Player& player, const std::string& name, const std::string& secret) {
    heldSeats[player.getID()] = {name, secret};
}

// Held seats count as well as joined clients, so a newcomer cannot take a name resembling that of
// a player who may still return. The joining client is skipped because its own name is no
// conflict.
bool Lobby::isNameSeated(const std::string& name, const Client& joining) const {
    for (Client* other : session.getJoinedClients()) {
        if (other != &joining && playernames::alike(other->name, name)) {
            return true;
        }
    }
    for (const auto& [id, held] : heldSeats) {
        if (playernames::alike(held.name, name)) {
            return true;
        }
    }
    return false;
}

// Finds the held seat by its secret and gives it up in the same step. The entry is removed even
// when the seat turns out not to be takeable, because it then no longer describes a seat the
// computer is keeping for someone. Returns null in that case, and also when no secret matches.
Player* Lobby::takeHeldSeat(const std::string& secret) {
    for (auto held = heldSeats.begin(); held != heldSeats.end(); ++held) {
        if (!seatsecret::matches(held->second.secret, secret)) {
            continue;
        }
        // The entry's player ID is needed for this lookup and for the loop below, so both come
        // before the erase, which invalidates the iterator.
        Player* player = session.getWorld().getPlayerManager().contains(held->first);
        bool controlled = false;
        for (Client* other : session.getJoinedClients()) {
            controlled = controlled || other->player == static_cast<int>(held->first);
        }
        heldSeats.erase(held);
        // A held seat is one the computer plays meanwhile. A player that is gone, has a client in
        // it already or is not under the computer alone is not handed out.
        if (player == nullptr || controlled || !player->isAIControlled() || player->isHumanControlled()) {
            return nullptr;
        }
        return player;
    }
    return nullptr;
}

// Only asks and changes nothing, unlike takeHeldSeat. Held seats count just while a game runs, as
// join looks at them by secret only then. No joining client is named in the second search, so all
// joined clients are compared.
bool Lobby::namesSeat(const std::string& secret) {
    if (secret.empty()) {
        return false;
    }
    if (session.getPhase() == Session::Phase::GAME) {
        for (const auto& [id, held] : heldSeats) {
            if (seatsecret::matches(held.secret, secret)) {
                return true;
            }
        }
    }
    return findSeatedBySecret(secret, nullptr) != nullptr;
}

// An empty secret finds nobody, so clients who show none are not taken for one another. The
// joining client is skipped so that it does not find itself, and clients without a seat are passed
// over.
Client* Lobby::findSeatedBySecret(const std::string& secret, const Client* joining) {
    if (secret.empty()) {
        return nullptr;
    }
    for (Client* other : session.getJoinedClients()) {
        if (other != joining && other->player >= 0 && seatsecret::matches(other->seatSecret, secret)) {
            return other;
        }
    }
    return nullptr;
}

// Covers only the client's side of the seating. The caller has set the player's control flags,
// name and admin flag before, so that the world sent here already shows them.
void Lobby::take(Client& client, Player& player) {
    client.player = static_cast<int>(player.getID());
    session.sendWorld(client);
}

// Frees the seat first and then hands on the admin flag. The leaving client may still be among the
// joined ones, so it is left out of the messages and of the choice of the new admin. A client
// without a seat only gives up the flag.
void Lobby::leave(Client& client) {
    Player* player = client.player < 0
                         ? nullptr
                         : session.getWorld().getPlayerManager().contains(static_cast<unsigned int>(client.player));
    client.player = -1;
    if (player != nullptr) {
        makeOpen(*player);
        // A seat of a new game is free again as a whole; a loaded game's
        // player keeps what it leads.
        if (session.getWorld().isNew()) {
            player->setFaction(nullptr);
        }
        sendPlayer(*player, &client);
    }
    if (client.admin) {
        client.admin = false;
        passAdmin(client);
    }
}

// Gives the admin flag back to the player who had it at the start, when that same seat is taken
// back. For example, seat 0 started the game and dropped out, and seat 2 became admin; when seat 0
// returns, seat 2 loses the flag and seat 0 has it again. On a dedicated server, or while hostSeat
// is -1, nothing changes.
void Lobby::restoreHostAdmin(Client& client, Player& player) {
    if (session.getOptions().dedicated || hostSeat < 0 || player.getID() != static_cast<unsigned int>(hostSeat)) {
        return;
    }
    PlayerManager& players = session.getWorld().getPlayerManager();
    for (Client* other : session.getJoinedClients()) {
        if (other == &client || !other->admin) {
            continue;
        }
        other->admin = false;
        if (Player* theirs = other->player < 0 ? nullptr : players.contains(static_cast<unsigned int>(other->player))) {
            theirs->setAdmin(false);
            // The returning client is left out here: join sends it the whole world afterwards,
            // with this change in it.
            sendPlayer(*theirs, &client);
        }
    }
    // Only the client's flag is set. join copies it to the player and sends that player to the
    // others.
    client.admin = true;
    orvek::core::logger.logInfo("\"" + client.name + "\" administers the game again: the host's seat is taken back.");
}

// The first seated client in the order of the joined list gets the flag. If there is none, the
// game has no admin until the next join, which gives the flag to the newcomer.
void Lobby::passAdmin(const Client& leaving) {
    for (Client* other : session.getJoinedClients()) {
        if (other == &leaving || other->player < 0) {
            continue;
        }
        other->admin = true;
        if (Player* player = session.getWorld().getPlayerManager().contains(static_cast<unsigned int>(other->player))) {
            player->setAdmin(true);
            sendPlayer(*player, &leaving);
        }
        orvek::core::logger.logInfo("\"" + other->name + "\" administers the game now.");
        return;
    }
}

// Returns whether the command is one of the lobby's, not whether it succeeded: a refused request
// gives true as well, because the sender has been answered. Only an unknown command gives false,
// which leaves it to the caller.
bool Lobby::handle(Client& client, orvek::network::NetworkMessage& message) {
    std::optional<std::string> refusal;
    const unsigned short command = message.getCommand();
    // Ready, slot and faction changes reach every player: they have a rate
    // of their own. A flooding sender is closed.
    if ((command == Command::READY || command == Command::SET_PLAYER_SLOT || command == Command::SET_PLAYER_FACTION) &&
        !session.getFloodGuard().admitChange(client, command)) {
        return true;
    }
    switch (command) {
    case Command::SET_PLAYER_FACTION:
        refusal = setFaction(client, message);
        break;
    case Command::SET_PLAYER_SLOT:
        refusal = setSlot(client, message);
        break;
    case Command::RECORDS:
        refusal = setParameters(client, message);
        break;
    case Command::READY:
        refusal = toggleReady(client);
        break;
    case Command::RESET_WORLD:
        refusal = resetWorld(client);
        break;
    // Both commands carry a saved game; the flag alone tells whether play begins at once or the
    // loaded game is first shown in the lobby.
    case Command::WORLD:
        refusal = load(client, message, true);
        break;
    case Command::LOAD_IN_LOBBY:
        refusal = load(client, message, false);
        break;
    default:
        return false;
    }
    if (refusal) {
        session.refuse(client, command, *refusal);
    }
    return true;
}

// The conditions shared by faction, slot and parameter changes; the first that fails gives the
// reason. toggleReady does not ask here, so a player can still withdraw during the countdown, and
// update then stops it.
std::optional<std::string> Lobby::checkLobbyChange(const Client& client, bool adminOnly) const {
    if (adminOnly && !client.admin) {
        return "only the admin may do this.";
    }
    if (!session.getWorld().isNew()) {
        return "the players and parameters of a loaded game are fixed.";
    }
    if (counting) {
        return "the start countdown runs.";
    }
    return std::nullopt;
}

std::optional<std::string> Lobby::setFaction(Client& client, orvek::network::NetworkMessage& message) {
    unsigned char id = 0;
    std::string name;
    message >> id >> name;
    if (!readWhole(message)) {
        return "malformed payload.";
    }
    // The payload is read whole before this, so a malformed request is reported as such even when
    // the change would be refused anyway.
    if (std::optional<std::string> refusal = checkLobbyChange(client, false)) {
        return refusal;
    }
    tarsune::world::World& world = session.getWorld();
    PlayerManager& players = world.getPlayerManager();
    Player* player = players.contains(id);
    if (player == nullptr || player->isNative()) {
        return "no player " + number(id) + " to choose a faction for.";
    }
    // Every player chooses its own faction; the admin chooses the computer players'.
    const bool own = client.player == static_cast<int>(id);
    // For example, the client in seat 1 may set the faction of player 1 only, while an admin in
    // seat 0 may also set that of player 3 as long as the computer controls it. The admin cannot
    // choose for another human.
    if (!own && !(client.admin && player->isAIControlled())) {
        return "player " + number(id) + " is not the sender's to change.";
    }
    // "Random" leaves the pointer null, so the player has no faction for now. Several players can
    // stand like that at once, as the test for a leader below is made only for a named faction.
    const tarsune::world::Faction* faction = nullptr;
    if (name != "Random") {
        faction = world.getFactionManager().contains(name);
        if (faction == nullptr || faction->isNative()) {
            return "\"" + name + "\" is no playable faction.";
        }
        const Player* holder = players.getPlayer(*faction);
        // A faction has one leader. Choosing one's own faction again is let through, because then
        // the holder is the player itself.
        if (holder != nullptr && holder != player) {
            return "player " + number(holder->getID()) + " leads \"" + name + "\" already.";
        }
    }
    player->setFaction(faction);
    sendPlayer(*player);
    return std::nullopt;
}

// The slot is signed: -1 asks for a new player, 0 and up names an existing one. The kind then
// decides what becomes of it. A human's seat cannot be changed, and closing a slot deletes its
// player.
std::optional<std::string> Lobby::setSlot(Client& client, orvek::network::NetworkMessage& message) {
    signed char slot = 0;
    unsigned char kind = 0;
    message >> slot >> kind;
    if (!readWhole(message)) {
        return "malformed payload.";
    }
    if (std::optional<std::string> refusal = checkLobbyChange(client, true)) {
        return refusal;
    }
    // Has to come before the subtraction further down, which takes the difficulty from the kind
    // without a test of its own.
    if (kind > SLOT_COMPUTER + Player::DIFFICULTY_MAX) {
        return "unknown slot kind " + number(kind) + ".";
    }
    tarsune::world::World& world = session.getWorld();
    PlayerManager& players = world.getPlayerManager();
    Player* player = nullptr;
    if (slot == -1) {
        if (kind == SLOT_CLOSED) {
            return "a slot without a player is closed already.";
        }
        // Two limits apply. This one is for the seats, with open ones counted; the one below is
        // for the ID, which must lie within the table of PLAYERS_MAX.
        if (countNonNative(players) >= static_cast<unsigned int>(tarsune::world::World::NON_NATIVE_PLAYERS_MAX)) {
            return "every player slot is taken.";
        }
        const unsigned int id = players.getAvailableID();
        player = id < static_cast<unsigned int>(tarsune::world::World::PLAYERS_MAX) ? players.create(world, id, "")
                                                                                    : nullptr;
        if (player == nullptr) {
            return "the player table is full.";
        }
    } else {
        // Negative numbers other than -1 name nobody. They are sorted out before the cast, which
        // would turn -2 into a very large unsigned number.
        player = slot < 0 ? nullptr : players.contains(static_cast<unsigned int>(slot));
        if (player == nullptr || player->isNative()) {
            return "no player " + orvek::core::toString(static_cast<int>(slot)) + " in the lobby.";
        }
        if (player->isHumanControlled()) {
            return "player " + number(player->getID()) + " is a human player's.";
        }
        if (kind == SLOT_CLOSED) {
            // The removal record is written from the player object, so it has to be made before
            // the player is removed. It is sent after that, when the world already agrees with it.
            orvek::core::Packet records;
            world.getSerializer().serializePlayer(*player, records, Serializer::Pass::REMOVE);
            players.remove(player->getID(), true);
            sendRecords(records);
            return std::nullopt;
        }
    }
    if (kind == SLOT_OPEN) {
        makeOpen(*player);
    } else {
        player->setHumanControlled(false);
        player->setAIControlled(true);
        player->setAdmin(false);
        player->setReady(false);
        // Cannot go below zero: open is handled in the other branch and closed has returned in
        // both cases above, so the kind is at least 2 here. Kind 3 gives difficulty 1.
        player->setDifficulty(kind - SLOT_COMPUTER);
    }
    sendPlayer(*player);
    return std::nullopt;
}

// Reads the record into a separate WorldParameters and copies single values from it only after
// every check has passed, so a refused request leaves the lobby's parameters unchanged.
std::optional<std::string> Lobby::setParameters(Client& client, orvek::network::NetworkMessage& message) {
    if (std::optional<std::string> refusal = checkLobbyChange(client, true)) {
        return refusal;
    }
    tarsune::world::World& world = session.getWorld();
    orvek::core::Packet records(message.getPayload());
    unsigned char kind = 0;
    records >> kind;
    if (!records.isGood() || kind != Serializer::ObjectID::WORLD_PARAMETERS) {
        return "only a world-parameters record is taken in the lobby.";
    }
    tarsune::world::WorldParameters read(world);
    try {
        read.deserialize(records, Serializer::Pass::FULL);
    } catch (const std::exception& error) {
        return error.what();
    }
    // The test is on the packet that was read from, so a second record appended to the first is
    // refused and not silently ignored.
    if (!readWhole(records)) {
        return "malformed payload: one world-parameters record and nothing else is taken.";
    }
    // An empty name is allowed and skips the pattern.
    if (!read.getName().empty() && !boost::regex_match(read.getName(), tarsune::core::RegEx::SERVER_NAME)) {
        return "the game name \"" + read.getName() + "\" is not valid.";
    }
    // What the lobby sets; the seed, the turn, the victory and whether the
    // game is a multiplayer one stay the server's.
    tarsune::world::WorldParameters& parameters = world.getParameters();
    parameters.setShape(read.getShape());
    parameters.setSize(read.getSize());
    parameters.setTemperature(read.getTemperature());
    parameters.setAlienAggression(read.getAlienAggression());
    parameters.setRevealedResearchTiers(read.getRevealedResearchTiers());
    parameters.setAllowEconomyVictory(read.hasAllowEconomyVictory());
    parameters.setAllowMilitaryVictory(read.hasAllowMilitaryVictory());
    parameters.setAllowResearchVictory(read.hasAllowResearchVictory());
    parameters.setName(read.getName());
    parameters.setPace(read.getPace());
    // Everyone gets the parameters, the sender included, so its screen shows what the server
    // actually holds, with the values that were not taken over.
    sendParameters();
    return std::nullopt;
}

std::optional<std::string> Lobby::toggleReady(Client& client) {
    Player* player = client.player < 0
                         ? nullptr
                         : session.getWorld().getPlayerManager().contains(static_cast<unsigned int>(client.player));
    if (player == nullptr) {
        return "the sender has no player.";
    }
    // Nothing starts here. update looks at the flags with canStart on its next call and begins or
    // stops the countdown.
    player->setReady(!player->isReady());
    sendPlayer(*player);
    return std::nullopt;
}

std::optional<std::string> Lobby::resetWorld(Client& client) {
    if (!client.admin) {
        return "only the admin may do this.";
    }
    if (!session.getWorld().isNew()) {
        return "a loaded game is not reset.";
    }
    // reset takes every client's seat away and only the sender is seated again below, so nobody
    // else may be in the lobby.
    if (session.getJoinedClients().size() != 1) {
        return "only a lobby of one player returns to its defaults.";
    }
    // A fresh lobby with the sender in the first slot, as after joining.
    const std::string name = client.name;
    reset();
    // reset has just filled the table with open players, so there is one to find here. The admin
    // flag has to be set again because reset cleared it.
    Player* player = getFirstOpenPlayer();
    client.admin = true;
    player->setHumanControlled(true);
    player->setName(name);
    player->setAdmin(true);
    take(client, *player);
    return std::nullopt;
}

// Goes in three stages. First the header is checked while the world is untouched; then the world
// is loaded and checked, with the snapshot to fall back on; last the clients are given seats in
// it. The last stage has no refusal, since by then client.player is being changed and the snapshot
// no longer fits. The sender hears of a failure twice: as a message for the player, and as the
// refusal that is returned.
std::optional<std::string> Lobby::load(Client& client, orvek::network::NetworkMessage& message, bool startNow,
                                       bool fromGame) {
    if (!client.admin) {
        // The player who asked learns why nothing happens.
        session.sendServerInfo(client, "LoadOnlyByAdmin");
        return "only the admin may load a game.";
    }
    if (counting) {
        return "the start countdown runs.";
    }
    tarsune::world::World& world = session.getWorld();
    orvek::core::Packet saved(message.getPayload());
    unsigned char kind = 0;
    saved >> kind;
    tarsune::world::SaveGameHeader header;
    if (!saved.isGood() || kind != Serializer::ObjectID::SAVE_GAME_HEADER) {
        session.sendServerInfo(client, "InvalidSaveGame");
        return "a saved game begins with its header.";
    }
    try {
        header.deserialize(saved, Serializer::Pass::FULL);
    } catch (const std::exception& error) {
        session.sendServerInfo(client, "InvalidSaveGame");
        return error.what();
    }
    if (!tarsune::core::Version::isCompatible(header.getVersion())) {
        session.sendServerInfo(client, "IncompatibleVersion");
        return "the saved game's version \"" + header.getVersion().toString() + "\" is not compatible.";
    }
    // The pointer is used again after the world has been loaded, so loading has to leave the
    // faction manager's entries in place.
    const tarsune::world::Faction* faction = world.getFactionManager().contains(header.getPlayerFaction());
    if (faction == nullptr || faction->isNative()) {
        session.sendServerInfo(client, "InvalidSaveGame");
        return "the saved game names no playable faction (\"" + header.getPlayerFaction() + "\").";
    }

    // The lobby as it is, to return to when the saved game is refused.
    const LobbySnapshot snapshot(world);
    // Hands the reason back, so that undoing the load, telling the sender and returning the
    // refusal fit into one return statement.
    const auto restore = [&](const std::string& reason) {
        snapshot.restore(world);
        session.sendServerInfo(client, "InvalidSaveGame", reason);
        return reason;
    };
    // The header was read only to check it. The world is loaded from the whole save, so reading
    // has to begin at the first byte again.
    saved.resetDecodePosition();
    try {
        world.load(saved);
    } catch (const std::exception& error) {
        return restore(error.what());
    }
    // The players of another game hold no seat here.
    heldSeats.clear();
    // A single-player save goes on as a multiplayer game here, and the other way round.
    world.getParameters().setMultiplayer(session.getOptions().multiplayer);
    PlayerManager& players = world.getPlayerManager();
    Player* own = players.getPlayer(*faction);
    if (world.isNew()) {
        return restore("the saved game has no turn.");
    }
    if (own == nullptr) {
        return restore("no player of the saved game leads \"" + faction->getName() + "\".");
    }
    if (!fromGame) {
        // Another game: a seat of the one before names nothing here.
        session.renewGameIdentity();
    }

    // The sender takes the player of the header; the other joined clients take
    // the saved game's other human players in ID order.
    std::vector<Player*> humans;
    // The admin and ready flags from the save belong to the earlier round of play and are cleared
    // for all. The sender's own player is kept out of the list, as it is given to the sender
    // directly.
    for (Player* player : players.getItems()) {
        if (player != nullptr) {
            player->setAdmin(false);
            player->setReady(false);
            if (player != own && player->isHumanControlled() && !player->isNative()) {
                humans.push_back(player);
            }
        }
    }
    own->setHumanControlled(true);
    own->setAIControlled(false);
    own->setName(client.name);
    own->setAdmin(true);
    client.player = static_cast<int>(own->getID());
    // Connection numbers are gathered and closed only after the loop, so that no client is closed
    // while the list of them is being gone through. With three human players in the save and four
    // joined clients, the sender takes its own player, two others take the remaining ones, and the
    // fourth client ends up here.
    std::vector<unsigned int> unplaced;
    std::size_t next = 0;
    for (Client* other : session.getJoinedClients()) {
        if (other == &client) {
            continue;
        }
        other->admin = false;
        other->player = -1;
        if (next < humans.size()) {
            // This player is under human control already, so only the name and the link to the
            // client change.
            Player* player = humans[next++];
            player->setName(other->name);
            other->player = static_cast<int>(player->getID());
        } else {
            unplaced.push_back(other->connection);
        }
    }
    // Human players nobody took are open for a later client.
    for (; next < humans.size(); ++next) {
        // If the game starts at once, start puts these players under the computer; otherwise they
        // wait in the lobby for someone to join.
        makeOpen(*humans[next]);
    }
    session.getRecords().clear();
    orvek::core::logger.logInfo("Saved game loaded for \"" + client.name + "\" as player " + number(own->getID()) +
                                (startNow ? "; starting." : " in the lobby."));
    for (const unsigned int connection : unplaced) {
        // Looked up again by number, since an earlier close in this loop could have changed the
        // set of clients.
        if (Client* other = session.getClient(connection)) {
            session.sendServerInfo(*other, "ServerFull");
            session.close(connection);
        }
    }
    if (startNow) {
        // The sender is passed on so that start leaves it out when START_GAME goes to the others.
        start(&client);
    } else {
        if (fromGame) {
            // The sender's game screen waited for this answer.
            session.announce(client, "GameLoadedInLobby", {client.name});
        }
        for (Client* other : session.getJoinedClients()) {
            session.sendWorld(*other);
        }
    }
    return std::nullopt;
}

// Needs at least one human, every human ready, and more than one non-native player under control.
// One ready human with one computer player can start, since 2 > 1; a lone ready human cannot,
// since 1 > 1 fails. Open seats do not hold up the start.
bool Lobby::canStart() const {
    const PlayerManager& players = session.getWorld().getPlayerManager();
    unsigned int humans = 0;
    for (const Player* player : players.getItems()) {
        if (player != nullptr && player->isHumanControlled()) {
            ++humans;
            if (!player->isReady()) {
                return false;
            }
        }
    }
    return humans > 0 && players.getControlledNonNativePlayerCount() > 1;
}

// Takes the milliseconds passed since the last call. The condition is tested anew each time, so a
// new player who is not ready stops the countdown just as a withdrawn ready flag does, and the
// next one begins at zero.
void Lobby::update(unsigned int milliseconds) {
    if (session.getPhase() != Session::Phase::LOBBY) {
        return;
    }
    refreshLatencies();
    const bool ready = canStart();
    if (!counting) {
        if (ready) {
            // The call that begins the countdown adds nothing to it; the time passed before it was
            // not part of the countdown.
            counting = true;
            countdown = 0;
            orvek::core::logger.logInfo("Every player is ready; the game starts in five seconds.");
            session.announce("Countdown5");
        }
        return;
    }
    if (!ready) {
        counting = false;
        countdown = 0;
        orvek::core::logger.logInfo("Countdown stopped.");
        session.announce("CountdownStopped");
        return;
    }
    countdown += milliseconds;
    if (countdown >= COUNTDOWN_MILLISECONDS) {
        start();
    }
}

// Settles the untaken seats, creates the world if it is new, sends it to everyone and switches the
// phase last. starter is the client that is not sent START_GAME; when it is null, all get it.
void Lobby::start(const Client* starter) {
    counting = false;
    countdown = 0;
    tarsune::world::World& world = session.getWorld();
    PlayerManager& players = world.getPlayerManager();
    // Held by value, so that removing players in the loop does not alter the list being gone
    // through.
    const auto items = players.getItems();
    for (Player* player : items) {
        if (player == nullptr || !isOpen(*player)) {
            continue;
        }
        if (world.isNew()) {
            // A slot nobody took is not played.
            players.remove(player->getID(), true);
        } else {
            // A loaded game's player nobody took goes on under the computer.
            player->setAIControlled(true);
        }
    }
    players.setReadyForAll(false, false);
    if (world.isNew()) {
        try {
            world.create();
        } catch (const std::exception& error) {
            // A fresh lobby with every client seated again, the admin kept.
            ORVEK_WARNING(std::string("The world could not be created: ") + error.what());
            // Noted before the reset, which clears the admin flags. The client pointers stay
            // usable because reset changes the clients' fields and removes none of them.
            std::vector<std::pair<Client*, bool>> seated;
            for (Client* client : session.getJoinedClients()) {
                seated.emplace_back(client, client->admin);
            }
            reset();
            for (const auto& [client, admin] : seated) {
                if (Player* open = getFirstOpenPlayer()) {
                    client->admin = admin;
                    open->setHumanControlled(true);
                    open->setName(client->name);
                    open->setAdmin(admin);
                    take(*client, *open);
                }
            }
            // The players learn why, and may change the choices and start
            // again.
            session.announce("WorldNotCreated", {error.what()});
            // The phase is still LOBBY, so the lobby simply goes on. The players were created
            // anew, and the countdown begins again once all are ready.
            return;
        }
    }
    // Every joined client is sent the complete world below, so the changes recorded so far need
    // not go out one by one.
    session.getRecords().clear();
    // Remembers which seat the admin had at the start, for restoreHostAdmin. It is set anew at
    // each start and stays -1 on a dedicated server, where no player counts as the host.
    hostSeat = -1;
    if (!session.getOptions().dedicated) {
        for (Client* client : session.getJoinedClients()) {
            if (client->admin && client->player >= 0) {
                hostSeat = client->player;
            }
        }
    }
    orvek::core::logger.logInfo("Game started.");
    // A loop of its own, so that every client has been sent START_GAME before the first world goes
    // out.
    for (Client* client : session.getJoinedClients()) {
        if (client != starter) {
            session.send(*client, Command::START_GAME, orvek::core::Packet());
        }
    }
    for (Client* client : session.getJoinedClients()) {
        session.sendWorld(*client);
        session.send(*client, Command::WORLD_COMPLETE, orvek::core::Packet());
    }
    // From here on update returns at once and join takes its path for a running game.
    session.setPhase(Session::Phase::GAME);
}

void Lobby::refreshLatencies() {
    // The latency is for the other players' eyes: the lobby of a lone
    // client (a single-player game) sends none, and the values are taken up
    // once a second client has come.
    const std::vector<Client*> joined = session.getJoinedClients();
    if (joined.size() < 2) {
        return;
    }
    PlayerManager& players = session.getWorld().getPlayerManager();
    for (Client* client : joined) {
        Player* player = client->player < 0 ? nullptr : players.contains(static_cast<unsigned int>(client->player));
        if (player == nullptr || !player->isHumanControlled()) {
            continue;
        }
        const double latency = session.getTCP().getLastPingDelay(client->connection);
        // Compared as whole thousandths against the value last sent, so tiny changes cause no
        // traffic: 0.0412 and 0.0414 both round to 41 and nothing goes out, while 0.0416 gives 42
        // and is sent. The stored value changes only together with a message, so a slow drift is
        // still reported once it crosses a step.
        if (std::llround(latency * 1000.0) != std::llround(player->getPing() * 1000.0)) {
            player->setPing(latency);
            sendPlayer(*player);
        }
    }
}

// With a null except no client is left out.
void Lobby::sendRecords(const orvek::core::Packet& records, const Client* except) {
    for (Client* client : session.getJoinedClients()) {
        if (client != except) {
            session.send(*client, Command::RECORDS, records);
        }
    }
}

// Sends the full record and not just the changed value, so one method serves every kind of change
// to a player. The player has to be in its final state before the call.
void Lobby::sendPlayer(Player& player, const Client* except) {
    orvek::core::Packet records;
    session.getWorld().getSerializer().serializePlayer(player, records, Serializer::Pass::FULL);
    sendRecords(records, except);
}

void Lobby::sendParameters() {
    orvek::core::Packet records;
    session.getWorld().getSerializer().serializeWorldParameters(records);
    sendRecords(records);
}

} // namespace tarsune::server
