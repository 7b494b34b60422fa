/*
 * Listens on one address and port, logs each caller and closes its connection without reading or
 * sending anything. The constructor binds and starts the first accept; each handler then starts
 * the next, so one accept is pending at a time until close ends the chain. Handlers run only while
 * the io_context is run.
 */
#include "game/Server/Listener.h"

#include <string>

#include <boost/asio/error.hpp>
#include <boost/system/error_code.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace tarsune::server {

namespace {

std::string describe(const boost::asio::ip::tcp::endpoint& endpoint) {
    return endpoint.address().to_string() + ":" + orvek::core::toString(static_cast<unsigned int>(endpoint.port()));
}

} // namespace

Listener::Listener(boost::asio::io_context& service, const boost::asio::ip::address& address, unsigned short port)
    : acceptor(service) {
    const boost::asio::ip::tcp::endpoint endpoint(address, port);
    boost::system::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        // Has to be set before bind to have an effect on it.
        acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    }
    // Each step is skipped once one has failed, so this reports the first error.
    if (error) {
        ORVEK_THROW("Could not listen on " + describe(endpoint) + ": " + error.message());
    }
    // Asks the acceptor, since for port 0 the system picks the port.
    orvek::core::logger.logInfo("Listening on " + describe(acceptor.local_endpoint()) + ".");
    accept();
}

unsigned short Listener::getPort() const { return acceptor.local_endpoint().port(); }

void Listener::close() {
    boost::system::error_code ignored;
    acceptor.close(ignored);
}

void Listener::accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
        // An accept that finished just before close can arrive without an error, hence the second
        // test.
        if (error == boost::asio::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (error) {
            ORVEK_WARNING("Could not accept a connection: " + error.message());
        } else {
            boost::system::error_code ignored;
            const boost::asio::ip::tcp::endpoint peer = socket.remote_endpoint(ignored);
            orvek::core::logger.logInfo("Connection from " + describe(peer) + " accepted and closed.");
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
        // Also reached after a failed accept, so one error does not end the listening.
        accept();
    });
}

} // namespace tarsune::server
