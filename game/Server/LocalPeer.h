#pragma once

#include <string>
#include <vector>

namespace tarsune::server {

// Who is at the other end of a loopback connection: the kernel's tables of
// TCP sockets (/proc/net/tcp and tcp6) name the socket by its two ports, and
// a process's open files (/proc/PID/fd) name the sockets it holds. A game
// server started by one client takes no other process's connection this way,
// without a word more on the wire.
class LocalPeer {
public:
    LocalPeer() = delete;

    // Whether the process holds the socket whose own port is peerPort and
    // whose remote port is serverPort (the client's end of a connection to
    // this server). False when the tables cannot be read.
    static bool holdsConnection(int processID, unsigned short peerPort, unsigned short serverPort);
    // The inodes of the sockets of a table in the kernel's text form whose
    // local port is localPort and whose remote port is remotePort; lines that
    // do not read are passed over.
    static std::vector<unsigned long> findSockets(const std::string& table, unsigned short localPort,
                                                  unsigned short remotePort);
};

} // namespace tarsune::server
