#include "engine/Network/TCP/Connection.h"

#include "engine/Core/Logger.h"
#include "engine/Network/NetworkClock.h"

#include <boost/asio/socket_base.hpp>
#include <boost/system/system_error.hpp>

#include <atomic>
#include <sys/socket.h>

namespace orvek::network::tcp {

namespace {

std::atomic<std::uint64_t> nextSerial{1};

// SO_REUSEPORT, which Linux needs besides address reuse so that a listening
// socket and connected sockets can share the relay connection's local port.
using ReusePort = boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

} // namespace

Connection::Connection(boost::asio::io_context& ioService)
    : averagePingDelay(0),
      connected(false),
      id(-1),
      lastPingDelay(0),
      pingTime(0),
      timeoutTimer(ioService),
      processingInbox(true),
      reconnectTimer(ioService),
      relayConnectionID(-1),
      remotePort(0),
      remotePrivatePort(0),
      socket(ioService),
      unlimitedRunTime(false),
      writeBuffer(nullptr),
      serial(nextSerial.fetch_add(1)) {}

Connection::~Connection() {
    reconnectTimer.cancel();
    close();
}

void Connection::open() {
    boost::system::error_code ignored;
    socket.open(boost::asio::ip::tcp::v4(), ignored);
    setOptions();
}

void Connection::setOptions() {
    boost::system::error_code error;
    socket.set_option(boost::asio::socket_base::reuse_address(true), error);
    if (!error) {
        socket.set_option(ReusePort(true), error);
    }
    if (!error) {
        socket.set_option(boost::asio::ip::tcp::no_delay(true), error);
    }
    if (error) {
        ORVEK_WARNING(boost::system::system_error(error, "set_option").what());
    }
}

void Connection::bind(const std::string& address, unsigned short port) {
    boost::system::error_code error;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, error);
    if (!error) {
        socket.bind(boost::asio::ip::tcp::endpoint(parsed, port), error);
    }
    if (error) {
        ORVEK_WARNING(boost::system::system_error(error, "bind").what());
    }
}

void Connection::close() {
    if (!socket.is_open()) {
        return;
    }
    boost::system::error_code error;
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
    error.clear();
    socket.close(error);
    if (error) {
        ORVEK_WARNING(boost::system::system_error(error, "close").what());
    }
}

void Connection::setConnected(bool value) {
    connected = value;
    if (!value) {
        close();
    }
}

void Connection::setPingTime() {
    pingTime = NetworkClock::getTicks();
}

void Connection::setPongTime() {
    const unsigned int elapsed = NetworkClock::getTicks() - pingTime;
    lastPingDelay = elapsed * 0.001;
    averagePingDelay = averagePingDelay + (lastPingDelay - averagePingDelay) * 0.25;
}

std::string Connection::getRemoteAddress() const {
    if (!remoteAddress.empty()) {
        return remoteAddress;
    }
    if (!connected) {
        return "";
    }
    return socket.remote_endpoint().address().to_string();
}

unsigned short Connection::getRemotePort() const {
    if (remotePort != 0 || !connected) {
        return remotePort;
    }
    return socket.remote_endpoint().port();
}

std::string Connection::getLocalAddress() const {
    return socket.local_endpoint().address().to_string();
}

unsigned short Connection::getLocalPort() const {
    return socket.local_endpoint().port();
}

} // namespace orvek::network::tcp
