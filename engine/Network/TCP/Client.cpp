/*
 * Adds two client steps to Communicator: a connect that passes an empty local address, so that
 * nothing is bound, and the choice of a relay. setRelay deals with the facilitator's mutex and
 * this communicator's, so it checks the connection, lets its own mutex go, tells the facilitator
 * and then looks the connection up again before queuing the endpoint message.
 */
#include "engine/Network/TCP/Client.h"

#include "engine/Core/Logger.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Connection.h"
#include "engine/Network/TCP/Facilitator.h"
#include "engine/Network/TCP/TCP.h"

#include <boost/system/system_error.hpp>

namespace orvek::network::tcp {

Client::Client(TCP& tcp) : Communicator(tcp) {}

Client::~Client() = default;

void Client::connect(const std::string& host, unsigned short port, unsigned int id, int relayConnectionID) {
    Communicator::connect(host, port, id, relayConnectionID, "", 0);
}

void Client::setRelay(unsigned int id) {
    Facilitator& facilitator = getTCP().getFacilitator();
    // An ID beyond the table, such as 4294967295 made from -1, clears the relay without a warning.
    if (id >= getTableSize()) {
        facilitator.setRelay(-1);
        return;
    }
    {
        Lock lock(getMutex());
        Slot slot = slotOf(id);
        if (slot == nullptr || !(*slot)->isConnected()) {
            // The mutex must be free before the facilitator is called; a thread that takes the two
            // in the opposite order could otherwise wait for this one for ever.
            lock.unlock();
            ORVEK_WARNING("Relay connection " + std::to_string(id) + " is not connected.");
            facilitator.setRelay(-1);
            return;
        }
    }
    // The facilitator's mutex comes first: tell it before taking ours.
    facilitator.setRelay(static_cast<int>(id));
    Lock lock(getMutex());
    // The mutex was free in between, so the connection may have gone and the table may have been
    // resized; the slot pointer found above cannot be used again.
    Slot slot = slotOf(id);
    if (slot == nullptr || !(*slot)->isConnected()) {
        ORVEK_WARNING("Relay connection " + std::to_string(id) + " is not connected.");
        return;
    }
    try {
        core::Packet packet;
        packet << (*slot)->getLocalAddress() << (*slot)->getLocalPort();
        // Only queues the message; it leaves with the next sendMessages. If either endpoint query
        // throws, nothing has been queued yet.
        addMessage(lock, NetworkMessage(ReservedCommand::PRIVATE_ENDPOINT, packet, static_cast<int>(id), -1));
    } catch (const boost::system::system_error& error) {
        ORVEK_WARNING(error.what());
    }
}

} // namespace orvek::network::tcp
