#pragma once

namespace orvek::network {

// The command numbers that the TCP layer keeps for itself; the game protocol
// uses 13 and above.
struct ReservedCommand {
    enum : unsigned short {
        NONE = 0,
        BEGIN_BATCH = 1,
        CONNECTED = 2,
        DISCONNECTED = 3,
        END_BATCH = 4,
        PING = 5,
        PONG = 6,
        PRIVATE_ENDPOINT = 7,
        PUNCH_HOLE = 8,
        PUNCH_HOLE_AUTHENTICATED = 9,
        PUNCH_HOLE_AUTHENTICATION = 10,
        PUNCH_HOLE_ENDPOINTS = 11,
        PUNCH_HOLE_INVALID_HOST = 12
    };
};

} // namespace orvek::network
