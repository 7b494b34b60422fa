/*
 * Starts and stops the I/O service that drives the TCP layer, and keeps its ping cycle going. The
 * constructor arms the ping timer before the threads start; from then on each ping handler arms
 * the next wait itself. Shutdown clears the pinging flag under pingMutex, which breaks that chain
 * and lets the service run out of work.
 */
#include "engine/Network/TCP/TCP.h"

#include "engine/Core/IOContextRunner.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Rand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Facilitator.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/Utilities.h"

#include <boost/system/system_error.hpp>

#include <chrono>
#include <exception>

namespace orvek::network::tcp {

namespace {

// The seed of both network threads' generators.
constexpr unsigned int NETWORK_THREAD_SEED = 0x4E455457;

constexpr int NETWORK_THREADS = 2;

} // namespace

TCP::TCP(Network& network)
    : network(network), pinging(true), pingTimer(ioService), resolver(ioService) {
    // The guard keeps the service's run from returning while no handler is pending.
    work = std::make_unique<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>(
        boost::asio::make_work_guard(ioService));
    client = std::make_unique<Client>(*this);
    server = std::make_unique<Server>(*this);
    facilitator = std::make_unique<Facilitator>(*this);
    {
        std::lock_guard<std::mutex> lock(pingMutex);
        pingTimer.expires_after(std::chrono::milliseconds(Utilities::PINGINTERVAL));
        pingTimer.async_wait([this](const boost::system::error_code& error) { handlePingDeadline(error); });
    }
    try {
        for (int i = 0; i < NETWORK_THREADS; ++i) {
            threads.emplace_back([this] { networkThreadMain(); });
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so a thread already started is
        // joined here; destroying it joinable would terminate the program. The stop is needed
        // because the armed ping timer alone would keep the service running.
        work.reset();
        ioService.stop();
        for (std::thread& thread : threads) {
            thread.join();
        }
        throw;
    }
}

TCP::~TCP() {
    client->quit();
    server->quit();
    facilitator->quit();
    {
        std::lock_guard<std::mutex> lock(pingMutex);
        // Cancelling does not reach a ping handler that is already queued or running, so the flag
        // is what stops it from arming the timer again.
        pinging = false;
        try {
            pingTimer.cancel();
        } catch (const boost::system::system_error& error) {
            ORVEK_WARNING(error.what());
        }
    }
    // Without the guard the threads leave once the last handler is done. The communicators are
    // destroyed only after the joins, since handlers still use them until then.
    work.reset();
    for (std::thread& thread : threads) {
        thread.join();
    }
    client.reset();
    facilitator.reset();
    server.reset();
}

void TCP::sendMessages() {
    client->sendMessages();
    server->sendMessages();
    facilitator->sendMessages();
}

void TCP::networkThreadMain() {
    core::rng.reset(new core::Rand(NETWORK_THREAD_SEED));
    // A handler that throws must not end the thread: logged, and the run goes on.
    core::IOContextRunner::run(ioService);
}

void TCP::handlePingDeadline(const boost::system::error_code& error) {
    if (error) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(pingMutex);
        if (!pinging) {
            return;
        }
    }
    client->handlePingDeadline();
    server->handlePingDeadline();
    // A hole punch's connections carry nothing before their exchange ends:
    // the facilitator only sends what it queued.
    facilitator->sendMessages();
    // The mutex is free while the pings go out, so the destructor may have cleared the flag
    // meanwhile. The next expiry adds to the previous one: a handler that takes 300 ms still
    // leaves 1000 ms between expiries, not 1300.
    std::lock_guard<std::mutex> lock(pingMutex);
    if (!pinging) {
        return;
    }
    // The next cycle keeps the rhythm counted from construction.
    pingTimer.expires_at(pingTimer.expiry() + std::chrono::milliseconds(Utilities::PINGINTERVAL));
    pingTimer.async_wait([this](const boost::system::error_code& error) { handlePingDeadline(error); });
}

} // namespace orvek::network::tcp
