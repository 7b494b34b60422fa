/*
 * Brings up libcurl, the web communicator and the TCP module in that order, and measures how long
 * a frame has spent on messages. resetRunTime stores a start tick, excuseRunTime collects time to
 * leave out, setRunTime turns both into runTime, and hasRunTimeLeft compares that with the limit.
 * resetRunTime does not clear runTime, so the old figure stands until setRunTime is called.
 */
#include "engine/Network/Network.h"

#include "engine/Core/Exception.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/TCP/TCP.h"
#include "engine/Network/WebCommunicator.h"

#include <curl/curl.h>

namespace orvek::network {

Network::Network() : maxRunTime(DEFAULT_MAX_RUN_TIME), runTime(0), runTimeStart(0) {
    if (curl_global_init(0) != 0) {
        ORVEK_THROW("Could not initialize curl");
    }
    try {
        webCommunicator = std::make_unique<WebCommunicator>(*this);
        tcp = std::make_unique<tcp::TCP>(*this);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever is already up has to be
        // taken down here, with libcurl's global state last.
        webCommunicator.reset();
        curl_global_cleanup();
        throw;
    }
}

Network::~Network() {
    // Both transports end their threads before libcurl's global state goes.
    tcp.reset();
    webCommunicator.reset();
    curl_global_cleanup();
}

tcp::TCP& Network::getTCP() const {
    return *tcp;
}

tcp::Client& Network::getTCPClient() const {
    return tcp->getClient();
}

tcp::Server& Network::getTCPServer() const {
    return tcp->getServer();
}

WebCommunicator& Network::getWebCommunicator() const {
    return *webCommunicator;
}

void Network::resetRunTime() {
    runTimeStart = NetworkClock::getTicks();
    excused = std::chrono::microseconds(0);
}

void Network::setRunTime() {
    // Unsigned subtraction stays right across a wrap: a start of 4294967290 and a current tick of
    // 4 give 10.
    const unsigned int measured = NetworkClock::getTicks() - runTimeStart;
    // Excused time is summed in microseconds and cut to whole milliseconds only here, so short
    // spells add up: four of 300 microseconds excuse 1 ms.
    const auto free = static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(excused).count());
    // Without the comparison, 3 ms measured and 5 ms excused would wrap to 4294967294 and use up
    // the budget.
    runTime = measured > free ? measured - free : 0;
}

void Network::excuseRunTime(std::chrono::microseconds spent) {
    if (spent.count() > 0) {
        excused += spent;
    }
}

bool Network::hasRunTimeLeft() const {
    return maxRunTime == 0 || runTime < maxRunTime;
}

void Network::setMaxRunTime(unsigned int milliseconds) {
    maxRunTime = milliseconds;
}

} // namespace orvek::network
