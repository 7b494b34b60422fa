#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace tarsune::server {

// Accepts the players' TCP connections on one address and port. For now a
// connection is closed as soon as it has been accepted.
class Listener {
public:
    // Binds and listens at once; port 0 takes any free port. Throws
    // orvek::core::Exception when the endpoint cannot be listened on.
    Listener(boost::asio::io_context& service, const boost::asio::ip::address& address, unsigned short port);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The port actually listened on.
    unsigned short getPort() const;
    // Stops accepting; a pending accept ends without effect.
    void close();

private:
    void accept();

    boost::asio::ip::tcp::acceptor acceptor;
};

} // namespace tarsune::server
