#pragma once

#include <chrono>
#include <memory>

namespace orvek::network {

namespace tcp {
class Client;
class Server;
class TCP;
} // namespace tcp

class WebCommunicator;

// The root of the networking subsystem: it owns the TCP module and the web
// communicator and keeps the per-frame time budget that every communicator's
// getMessage and the web communicator's getResponse draw on. The main loop
// restarts the budget (resetRunTime) right before its current
// communicator takes the waiting messages; each take measures it first.
// Everything here runs on the main thread.
class Network {
public:
    // The milliseconds a frame may spend on the waiting messages, unless set.
    static constexpr unsigned int DEFAULT_MAX_RUN_TIME = 16;

    // Initialises libcurl for the process ("Could not initialize curl"), makes
    // the web communicator and starts the TCP module with its two network
    // threads.
    Network();
    // Stops the TCP module and the web communicator (joining their threads),
    // then libcurl's global state.
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    tcp::TCP& getTCP() const;
    tcp::Client& getTCPClient() const;
    tcp::Server& getTCPServer() const;
    WebCommunicator& getWebCommunicator() const;

    void resetRunTime();
    // Measures the milliseconds since resetRunTime, modulo 2^32, less the
    // time excused since then.
    void setRunTime();
    // Leaves time the caller spent out of the budget: the taking and handling
    // of messages that are cheap however many come at once (chat lines), so
    // that a burst of them holds back no other message.
    void excuseRunTime(std::chrono::microseconds spent);
    // True when no limit is set or the measured time is below the limit.
    bool hasRunTimeLeft() const;
    // 0 means no limit.
    void setMaxRunTime(unsigned int milliseconds);
    unsigned int getMaxRunTime() const { return maxRunTime; }
    unsigned int getRunTime() const { return runTime; }

private:
    unsigned int maxRunTime;
    unsigned int runTime;
    unsigned int runTimeStart;
    std::chrono::microseconds excused{0};
    std::unique_ptr<tcp::TCP> tcp;
    std::unique_ptr<WebCommunicator> webCommunicator;
};

} // namespace orvek::network
