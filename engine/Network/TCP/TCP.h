#pragma once

#include "engine/Network/TCP/Timer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvek::network {
class Network;
}

namespace orvek::network::tcp {

class Client;
class Facilitator;
class Server;

// The TCP layer's owner: the I/O service on which every socket and timer
// runs, the shared resolver, the client, the server and the facilitator, the
// ping timer and the two network threads that run every completion handler.
// Once per frame the main thread calls sendMessages; every PINGINTERVAL
// milliseconds, counted from construction, a network thread pings every
// connection. The destructor ends every connection and joins both threads.
class TCP {
public:
    explicit TCP(Network& network);
    ~TCP();
    TCP(const TCP&) = delete;
    TCP& operator=(const TCP&) = delete;

    boost::asio::io_context& getIOService() { return ioService; }
    boost::asio::ip::tcp::resolver& getResolver() { return resolver; }
    // Held around every use of the shared resolver.
    std::mutex& getResolverMutex() { return resolverMutex; }
    Client& getClient() { return *client; }
    Server& getServer() { return *server; }
    Facilitator& getFacilitator() { return *facilitator; }
    Network& getNetwork() { return network; }

    // Sends what the client, the server and the facilitator have queued.
    void sendMessages();

private:
    void networkThreadMain();
    void handlePingDeadline(const boost::system::error_code& error);

    boost::asio::io_context ioService;
    std::unique_ptr<Client> client;
    std::unique_ptr<Facilitator> facilitator;
    Network& network;
    std::vector<std::thread> threads;
    std::mutex pingMutex;
    bool pinging;
    Timer pingTimer;
    std::mutex resolverMutex;
    boost::asio::ip::tcp::resolver resolver;
    std::unique_ptr<Server> server;
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
};

} // namespace orvek::network::tcp
