#pragma once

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
    // How long an outgoing connection's first connect attempt may take.
    static constexpr unsigned int CONNECTTIMEOUT = 3000;

    // The numeric text of the first IPv4 address of the host (an empty host is
    // looked up as absent, giving the loopback address). Blocks the calling
    // thread; throws boost::system::system_error ("resolve") when the look-up
    // fails.
    static std::string resolve(const std::string& host, unsigned short port);
};

} // namespace orvek::network::tcp
