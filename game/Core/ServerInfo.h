#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvek::core {
class Packet;
}

namespace tarsune::core {

// One game server's entry in the master server's game list. Equality and
// hashing look only at the ID; ordering only at the name (byte-wise).
class ServerInfo {
public:
    ServerInfo();

    // Bounds of what one description holds: a game's name, its other texts
    // (address, host, player and faction names) and its players.
    static constexpr std::size_t NAME_LENGTH_MAX = 32;
    static constexpr std::size_t TEXT_LENGTH_MAX = 64;
    static constexpr std::size_t PLAYERS_MAX = 16;

    // Wire order: id, address, port, name, host, flag, players, factions, maxPlayers.
    void serialize(orvek::core::Packet& packet) const;
    // Checks nothing: a short packet fails and leaves unread fields as they were.
    void deserialize(orvek::core::Packet& packet);
    // Reads the same fields as deserialize and keeps what the bounds hold:
    // each text cut to its length (never inside a UTF-8 sequence), the first
    // PLAYERS_MAX players and factions, the most players no higher. The
    // players beyond are read past, never stored. True when anything was cut.
    bool deserializeBounded(orvek::core::Packet& packet);

    bool operator==(const ServerInfo& other) const { return id == other.id; }
    bool operator<(const ServerInfo& other) const { return name < other.name; }

    // The master server's ID of the game server; the relay index when joining.
    unsigned short id;
    std::string address;
    // Supplied by the master server with each game and carried through unread.
    bool flag;
    std::string host;
    unsigned char maxPlayers;
    std::string name;
    // The faction name of each player at the same index; empty for a random one.
    // May be shorter than players: readers check the index.
    std::vector<std::string> factions;
    std::vector<std::string> players;
    unsigned short port;
};

// The ID combined into a zero seed: id + 0x9E3779B9, modulo 2^32.
std::size_t hash_value(const ServerInfo& info);

} // namespace tarsune::core
