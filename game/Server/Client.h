#pragma once

#include <string>

namespace tarsune::server {

// One client connection and what the server knows of it.
struct Client {
    // The TCP server's connection ID.
    unsigned int connection = 0;
    // VERSION came first and was compatible; until then nothing else is taken.
    bool versionAccepted = false;
    // From PLAYER_NAME; empty while the client has not joined.
    std::string name;
    // The ID of the player this client controls, -1 while none.
    int player = -1;
    // The secret of this client's seat (SeatSecret.h), made as it connects
    // and sent to it alone with its player; the seat it leaves in a running
    // game is held for this secret.
    std::string seatSecret;
    // The first human to join administers the lobby (slots of others,
    // parameters, loading) and, on a development server, the debug commands.
    bool admin = false;
    // Flood control: commands taken in the current second and its start
    // (engine clock ticks).
    unsigned int commandCount = 0;
    unsigned int countStart = 0;
    // When the connection came (engine clock ticks): it must have joined
    // within Session::JOIN_TIME_MAX of it.
    unsigned int connectedAt = 0;
    // The caller's host (HostGroup) as it came, for the lines of the log
    // that a flood of one host repeats.
    std::string host;
};

} // namespace tarsune::server
