#include "engine/Network/TCP/Facilitator.h"

#include "engine/Core/Logger.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/TCP.h"

namespace orvek::network::tcp {

Facilitator::Facilitator(TCP& tcp) : Communicator(tcp), relay(-1) {
    Lock lock(getMutex());
    resizeTable(lock, 3);
}

Facilitator::~Facilitator() = default;

void Facilitator::setRelay(int clientConnectionID) {
    std::lock_guard<std::mutex> lock(relayMutex);
    relay = clientConnectionID;
}

void Facilitator::connect(unsigned int, int connectionID) {
    {
        std::lock_guard<std::mutex> lock(relayMutex);
        if (relay == -1) {
            ORVEK_WARNING("Relay not set.");
        }
    }
    // Without a hole punch the peer cannot be reached: report the loss.
    if (connectionID >= 0) {
        getTCP().getClient().disconnected(static_cast<unsigned int>(connectionID));
    }
}

void Facilitator::punchHole(core::Packet&, const Communicator&, int) {
    std::lock_guard<std::mutex> lock(relayMutex);
    if (relay == -1) {
        ORVEK_WARNING("Not connected to relay.");
    }
}

void Facilitator::cancel(unsigned int, const Communicator*) {}

} // namespace orvek::network::tcp
