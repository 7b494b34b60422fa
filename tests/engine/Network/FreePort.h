#pragma once

// A loopback port for a test's server to listen on.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace networktest {

// A port of 127.0.0.1 that was free a moment ago and that the system does not
// hand out by itself. A port taken from the system's range of ephemeral ports
// and let go may be handed at once to another test's listener on port 0 or to
// an outgoing connection, and then the test's program cannot listen on it, or
// a client meant for that program reaches the other test's server. So the
// port lies below that range, each process starting at a place of its own.
inline unsigned short freePort() {
    unsigned int ephemeral = 32768;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range >> ephemeral;
    constexpr unsigned int FIRST = 10000;
    boost::asio::io_context service;
    const boost::asio::ip::tcp::endpoint any(boost::asio::ip::make_address("127.0.0.1"), 0);
    if (ephemeral > FIRST + 1000 && ephemeral <= 65535) {
        static std::atomic<unsigned int> next{0};
        const unsigned int count = ephemeral - FIRST;
        const unsigned int start = (static_cast<unsigned int>(getpid()) * 7919u) % count;
        for (unsigned int tries = 0; tries < count; ++tries) {
            const auto port = static_cast<unsigned short>(FIRST + (start + next++) % count);
            boost::asio::ip::tcp::acceptor probe(service);
            boost::system::error_code error;
            probe.open(any.protocol(), error);
            probe.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
            probe.bind({any.address(), port}, error);
            if (!error) {
                return port;
            }
        }
    }
    // No room below the system's range: one of its ports.
    boost::asio::ip::tcp::acceptor probe(service, any);
    return probe.local_endpoint().port();
}

} // namespace networktest
