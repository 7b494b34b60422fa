#pragma once

#include <cstddef>
#include <string>

namespace orvek::network::tcp {

// Constants of the TCP layer and a blocking host-name look-up.
class Utilities {
public:
    Utilities() = delete;

    // The ping period and the receive time-out, in milliseconds.
    static constexpr unsigned int PINGINTERVAL = 1000;
    static constexpr unsigned int PINGTIMEOUT = 20000;
    // The largest frame length a peer may announce; a larger one is a read
    // error that closes the connection.
    static constexpr unsigned int MAXFRAMESIZE = 32 * 1024 * 1024;
    // The largest payload that one message can carry: its frame also holds
    // the two bytes of the command.
    static constexpr unsigned int MAXPAYLOADSIZE = MAXFRAMESIZE - 2;
    // What one connection may hold of an open batch (messages, bytes), and
    // how long a batch may stay open; past any of them the connection is
    // closed.
    static constexpr std::size_t MAXBATCHMESSAGES = 10000;
    static constexpr std::size_t MAXBATCHBYTES = 2 * static_cast<std::size_t>(MAXFRAMESIZE);
    static constexpr unsigned int BATCHTIMEOUT = 10000;
    // What one connection may have waiting in the inbox, untaken by the
    // program; past it the connection is closed.
    static constexpr std::size_t MAXINBOXMESSAGES = 20000;
    static constexpr std::size_t MAXINBOXBYTES = 2 * static_cast<std::size_t>(MAXFRAMESIZE);
    // The bytes that may wait for a connection besides the write in flight;
    // a peer that reads too slowly for more is closed.
    static constexpr std::size_t MAXWRITEBUFFER = 48 * 1024 * 1024;
    // How long a connection closed after its last write may take to send it,
    // and how long a flush waits for the writes in flight.
    static constexpr unsigned int CLOSETIMEOUT = 2000;
    static constexpr unsigned int FLUSHTIMEOUT = 2000;
    // How long an outgoing connection's first connect attempt may take.
    static constexpr unsigned int CONNECTTIMEOUT = 3000;
    // How long an accepted connection may take to send its first whole
    // frame: a caller that holds a slot without asking anything (idle, or
    // dripping a frame header) gives it up then.
    static constexpr unsigned int REQUESTTIMEOUT = 5000;

    // The numeric text of the first IPv4 address of the host (an empty host is
    // looked up as absent, giving the loopback address). Blocks the calling
    // thread; throws the engine's exception ("resolve: " and the reason) when
    // the look-up fails.
    static std::string resolve(const std::string& host, unsigned short port);
};

} // namespace orvek::network::tcp
