#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "game/Core/ServerInfo.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::masterserver {

// The master server's list of open games: one description per connection of
// a game server that registered. The list, not the game server, fills in the
// ID (the connection, which is also the index under which the relay knows the
// game server) and the address (the connection's remote address); a game
// server claims only what it alone knows: its port, name, host, players,
// factions and the most players it takes.
class GameList {
public:
    // Bounds of one registration; a description beyond any of them is refused.
    static constexpr std::size_t PAYLOAD_MAX = 4096;
    static constexpr std::size_t NAME_LENGTH_MAX = tarsune::core::ServerInfo::NAME_LENGTH_MAX;
    static constexpr std::size_t TEXT_LENGTH_MAX = tarsune::core::ServerInfo::TEXT_LENGTH_MAX;
    static constexpr std::size_t PLAYERS_MAX = tarsune::core::ServerInfo::PLAYERS_MAX;
    // Entries kept at most unless the owner sets another bound.
    static constexpr std::size_t ENTRIES_MAX = 1024;

    explicit GameList(std::size_t entriesMax = ENTRIES_MAX);

    // Reads a registration: exactly one description filling the whole
    // payload, within the bounds above. Returns why it is refused, or the
    // empty text when the description was read into `info`.
    static std::string read(orvek::core::Packet& payload, tarsune::core::ServerInfo& info);

    // Registers the description as the game of the connection, or replaces
    // the connection's earlier one. False, with nothing changed, when the
    // connection has no entry yet and the list is full.
    bool set(unsigned int connection, const std::string& address, const tarsune::core::ServerInfo& claimed);
    // False when the connection had no entry (its identity goes with it).
    bool remove(unsigned int connection);

    // Reads a game identity claim (GAME_IDENTITY): exactly one identity of
    // GameIdentity's form filling the whole payload. Returns why it is
    // refused, or the empty text when it was read into `identity`.
    static std::string readIdentity(orvek::core::Packet& payload, std::string& identity);
    // Binds the identity to the connection's own entry. Returns why it is
    // refused (nothing changed): the connection has no entry, or another
    // entry already has that identity; the empty text when it was bound.
    std::string setIdentity(unsigned int connection, const std::string& identity);
    // The connection's identity; empty when it claimed none.
    std::string getIdentity(unsigned int connection) const;
    // The pairs of listed ID and identity of the entries that claimed one,
    // as GAME_IDENTITIES carries them.
    void serializeIdentities(orvek::core::Packet& packet) const;
    // Null when the connection has no entry.
    const tarsune::core::ServerInfo* find(unsigned int connection) const;
    std::size_t size() const { return entries.size(); }
    std::size_t getEntriesMax() const { return entriesMax; }

    // The answer to a query: every description, one after another, in
    // connection order, with no count before them.
    void serialize(orvek::core::Packet& packet) const;

private:
    std::size_t entriesMax;
    std::map<unsigned int, tarsune::core::ServerInfo> entries;
    std::map<unsigned int, std::string> identities;
};

} // namespace tarsune::masterserver
