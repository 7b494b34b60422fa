// Framed messages through two TCP modules on 127.0.0.1, beside plain Asio
// writes and reads of the same bytes over a loopback socket pair. Each
// iteration sends one message and waits until the other side has all of it.

#include "engine/Core/Logger.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using orvek::network::Network;
using orvek::network::NetworkMessage;
using orvek::network::ReservedCommand;

constexpr unsigned short COMMAND = 13;
constexpr auto WAIT_LIMIT = std::chrono::seconds(10);

// Takes messages until one with the benchmark's command arrives.
void receive(Network& network, orvek::network::tcp::Communicator& communicator) {
    const auto end = std::chrono::steady_clock::now() + WAIT_LIMIT;
    for (;;) {
        network.resetRunTime();
        const NetworkMessage message = communicator.getMessage(-1);
        if (message == COMMAND) {
            return;
        }
        if (!message) {
            if (std::chrono::steady_clock::now() > end) {
                throw std::runtime_error("message did not arrive");
            }
            // Leave the communicator's mutex to the network threads.
            std::this_thread::yield();
        }
    }
}

void framedMessages(benchmark::State& state) {
    orvek::core::logger.setPrintDebug(false);
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    Network serverNetwork;
    Network clientNetwork;
    serverNetwork.setMaxRunTime(0);
    clientNetwork.setMaxRunTime(0);
    auto& server = serverNetwork.getTCPServer();
    auto& client = clientNetwork.getTCPClient();
    server.listen("127.0.0.1", 0, 1);
    client.connect("127.0.0.1", server.getLocalPort(), 0, -1);
    const auto end = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (!client.isConnected(0) || server.countActiveConnections() == 0) {
        if (std::chrono::steady_clock::now() > end) {
            state.SkipWithError("no loopback connection");
            return;
        }
    }
    orvek::core::Packet payload;
    payload.encodeData(std::string(size, 'x').data(), size);
    for (auto _ : state) {
        client.addMessage(COMMAND, payload, 0);
        client.sendMessages();
        receive(serverNetwork, server);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (size + 6)));
}

void rawAsioWrites(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    boost::asio::ip::tcp::socket writer(io);
    boost::asio::ip::tcp::socket reader(io);
    writer.connect(acceptor.local_endpoint());
    acceptor.accept(reader);
    writer.set_option(boost::asio::ip::tcp::no_delay(true));
    // The same bytes as the framed message: length, command, payload.
    std::string frame(size + 6, 'x');
    const unsigned int length = static_cast<unsigned int>(size + 2);
    for (int i = 0; i < 4; ++i) {
        frame[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    frame[4] = COMMAND;
    frame[5] = 0;
    std::string received(frame.size(), '\0');
    for (auto _ : state) {
        // Both at once, so that a frame larger than the socket buffers drains
        // while it is written.
        boost::asio::async_write(writer, boost::asio::buffer(frame), [](const boost::system::error_code&, std::size_t) {});
        boost::asio::async_read(reader, boost::asio::buffer(received.data(), received.size()),
                                [](const boost::system::error_code&, std::size_t) {});
        io.restart();
        io.run();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}

BENCHMARK(framedMessages)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK(rawAsioWrites)->Arg(64)->Arg(64 * 1024)->UseRealTime();

} // namespace
