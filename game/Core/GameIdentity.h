#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace orvek::core {
class Packet;
}

namespace tarsune::core {

// The identity of a game a game server runs: 32 lowercase hexadecimal digits
// (16 random bytes). It goes with each seat's secret (CONTROLLER_ID), from
// the game server to the master server (GAME_IDENTITY: the identity alone)
// and from the master server to game browsers (GAME_IDENTITIES: pairs of a
// listed game's ID and its identity, back to back until the body ends).
class GameIdentity {
public:
    GameIdentity() = delete;

    static constexpr std::size_t LENGTH = 32;

    static bool isValid(const std::string& identity);

    // The identities by listed ID, as GAME_IDENTITIES carries them.
    static void serialize(orvek::core::Packet& packet, const std::map<unsigned short, std::string>& identities);
    // Reads the pairs into `identities` (cleared first). A pair cut short or
    // with an identity of another form ends the reading: what came before it
    // is kept, and false says that something was passed over.
    static bool deserialize(orvek::core::Packet& packet, std::map<unsigned short, std::string>& identities);
};

} // namespace tarsune::core
