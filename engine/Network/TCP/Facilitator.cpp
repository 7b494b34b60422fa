#include "engine/Network/TCP/Facilitator.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Network/ReservedCommand.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Connection.h"
#include "engine/Network/TCP/Server.h"
#include "engine/Network/TCP/TCP.h"

#include <boost/system/system_error.hpp>

#include <sys/socket.h>

#include <chrono>

namespace orvek::network::tcp {

namespace {

using boost::system::error_code;

// How long a hole punch may take, and the pause before a failed connect
// tries again.
constexpr std::chrono::milliseconds PUNCH_TIMEOUT(6000);
constexpr std::chrono::milliseconds RECONNECT_PAUSE(500);

using ReusePort = boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// "address:port" of a connection, or "?" once its socket is gone.
std::string endpointText(Connection& connection) {
    try {
        return connection.getRemoteAddress() + ":" +
               core::toString(static_cast<unsigned int>(connection.getRemotePort()));
    } catch (const boost::system::system_error&) {
        return "?";
    }
}

} // namespace

Facilitator::Facilitator(TCP& tcp)
    : Communicator(tcp),
      authenticated(false),
      communicator(&tcp.getServer()),
      connectionID(-1),
      token(0),
      relay(-1),
      initiator(false),
      handOverSerial(0),
      timeoutTimer(tcp.getIOService()) {
    Lock lock(getMutex());
    resizeTable(lock, 3);
}

Facilitator::~Facilitator() {
    Lock lock(getMutex());
    timeoutTimer.cancel();
}

void Facilitator::setAcceptorOptions(error_code& error) {
    // The listening socket shares its port with the relay connection and the
    // facilitator's outgoing connections.
    getAcceptor().set_option(ReusePort(true), error);
}

void Facilitator::setRelay(int clientConnectionID) {
    Lock lock(getMutex());
    relay = clientConnectionID;
}

bool Facilitator::isRelay(Lock&, const Communicator& from, int fromID) {
    return relay != -1 && &from == &getTCP().getClient() && fromID == relay;
}

void Facilitator::armTimeout() {
    timeoutTimer.expires_after(PUNCH_TIMEOUT);
    timeoutTimer.async_wait([this](const error_code& error) { handleTimeoutDeadline(error); });
}

void Facilitator::connect(unsigned int relayConnectionID, int id) {
    Lock lock(getMutex());
    Client& client = getTCP().getClient();
    std::string address;
    unsigned short port = 0;
    if (relay == -1 || !client.getConnectedLocalEndpoint(static_cast<unsigned int>(relay), address, port)) {
        ORVEK_WARNING("Relay not set.");
        // Nothing will reach the peer: the asked connection is lost.
        if (id >= 0) {
            client.disconnected(static_cast<unsigned int>(id));
        }
        return;
    }
    reset(lock);
    core::Packet packet;
    packet << static_cast<unsigned short>(relayConnectionID & 0xFFFF);
    client.addMessage(ReservedCommand::PUNCH_HOLE, packet, relay);
    connectionID = id;
    communicator = &client;
    ORVEK_DEBUG("CONNECT: " + core::toString(relayConnectionID));
    // The requester does not wait for the relay's answer for ever.
    armTimeout();
}

void Facilitator::invalidHost(const Communicator& from, int fromID) {
    Lock lock(getMutex());
    Client& client = getTCP().getClient();
    if (!isRelay(lock, from, fromID) || communicator != &client || connectionID < 0) {
        return;
    }
    ORVEK_DEBUG("PUNCH_HOLE_INVALID_HOST: " + core::toString(connectionID));
    client.disconnected(static_cast<unsigned int>(connectionID));
    reset(lock);
}

void Facilitator::punchHole(core::Packet& packet, const Communicator& from, int fromID) {
    Lock lock(getMutex());
    ORVEK_DEBUG("PUNCH");
    if (!isRelay(lock, from, fromID)) {
        ORVEK_WARNING("PUNCH_HOLE_ENDPOINTS from a connection other than the relay ignored.");
        return;
    }
    std::string localAddress;
    unsigned short localPort = 0;
    if (!getTCP().getClient().getConnectedLocalEndpoint(static_cast<unsigned int>(relay), localAddress, localPort)) {
        ORVEK_WARNING("Not connected to relay.");
        return;
    }
    std::string publicAddress;
    unsigned short publicPort = 0;
    std::string privateAddress;
    unsigned short privatePort = 0;
    packet >> publicAddress >> publicPort >> privateAddress >> privatePort >> token >> initiator;

    ORVEK_DEBUG("remotePublicEndpoint: " + publicAddress + ":" + core::toString(static_cast<unsigned int>(publicPort)));
    if (publicPort != 0 && !publicAddress.empty()) {
        Communicator::connect(lock, publicAddress, publicPort, 0, -1, localAddress, localPort);
    } else {
        ORVEK_WARNING("Remote public host or port unknown.");
    }
    ORVEK_DEBUG("remotePrivateEndpoint: " + privateAddress + ":" +
                core::toString(static_cast<unsigned int>(privatePort)));
    if (privatePort != publicPort || privateAddress != publicAddress) {
        if (privatePort != 0 && !privateAddress.empty()) {
            Communicator::connect(lock, privateAddress, privatePort, 1, -1, localAddress, localPort);
        } else {
            ORVEK_WARNING("Remote private host or port unknown.");
        }
    }
    listen(lock, localAddress, localPort, 3);
    armTimeout();
}

void Facilitator::cancel(unsigned int id, const Communicator* owner) {
    Lock lock(getMutex());
    if (static_cast<unsigned int>(connectionID) == id && owner == communicator) {
        reset(lock);
    }
}

void Facilitator::handleConnect(const error_code& error, Endpoints endpoints, Handle handle) {
    Lock lock(getMutex());
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return;
    }
    Connection& connection = **slot;
    connection.getTimeoutTimer().cancel();
    if (!error) {
        ORVEK_DEBUG("CONNECTED: " + endpointText(connection));
        connected(lock, slot);
        return;
    }
    ORVEK_DEBUG(error.message());
    if (connectToNextEndpoint(connection, endpoints, handle)) {
        return;
    }
    connection.getReconnectTimer().expires_after(RECONNECT_PAUSE);
    connection.getReconnectTimer().async_wait(
        [this, handle](const error_code& error) { handleReconnectDeadline(error, handle); });
}

void Facilitator::handleAccept(const error_code& error, std::uint64_t serial) {
    Lock lock(getMutex());
    std::shared_ptr<Connection>& accepting = getAcceptingConnection();
    if (!accepting || accepting->getSerial() != serial) {
        return;
    }
    if (error) {
        error_code closeError;
        accepting->getSocket().close(closeError);
        if (closeError) {
            ORVEK_WARNING(boost::system::system_error(closeError, "close").what());
            return;
        }
        acceptNext();
        return;
    }
    std::shared_ptr<Connection> connection = accepting;
    // A slot keeps one connection: an earlier accepted one makes way. The
    // accepting connection stays set until then, so that removing the earlier
    // one starts no further accept; none is started while the exchange runs.
    disconnect(lock, slotOf(2));
    getAcceptingConnection().reset();
    connection->setID(2);
    Slot slot = placeConnection(lock, 2, std::move(connection));
    connected(lock, slot);
    ORVEK_DEBUG("ACCEPTED: " + endpointText(**slot));
}

void Facilitator::connected(Lock& lock, Slot slot) {
    Connection& connection = **slot;
    connection.setConnected(true);
    if (initiator) {
        core::Packet packet;
        packet << token;
        addMessage(lock, NetworkMessage(ReservedCommand::PUNCH_HOLE_AUTHENTICATION, packet, connection.getID(), -1));
    }
    // Reads one frame; no receive time-out and nothing in the inbox.
    Communicator::handleRead(lock, error_code(), handleOf(slot));
}

void Facilitator::disconnected(Lock& lock, Slot slot) {
    disconnect(lock, slot);
}

void Facilitator::handleRead(const error_code& error, Handle handle) {
    Lock lock(getMutex());
    Slot slot = findSlot(handle);
    if (slot == nullptr) {
        return;
    }
    if (error) {
        disconnected(lock, slot);
        return;
    }
    std::vector<char>& buffer = (*slot)->getReadBuffer();
    if (buffer.empty()) {
        return;
    }
    NetworkMessage message(buffer.cbegin(), buffer.cend(), -1, (*slot)->getID());
    processMessage(lock, message, slot);
}

void Facilitator::processMessage(Lock& lock, NetworkMessage& message, Slot slot) {
    Connection& connection = **slot;
    if (message == ReservedCommand::PUNCH_HOLE_AUTHENTICATED && initiator && handOverSerial == 0) {
        unsigned char byte = 0;
        message >> byte;
        if (message.getPayload().size() == 1 && byte == token) {
            ORVEK_DEBUG("PUNCH_HOLE_AUTHENTICATED " + endpointText(connection));
            completePunchHole(lock, slot);
            return;
        }
    } else if (message == ReservedCommand::PUNCH_HOLE_AUTHENTICATION && !initiator && !authenticated) {
        unsigned char byte = 0;
        message >> byte;
        if (message.getPayload().size() == 1 && byte == token) {
            authenticated = true;
            ORVEK_DEBUG("PUNCH_HOLE_AUTHENTICATION " + endpointText(connection));
            const Handle handle = handleOf(slot);
            core::Packet packet;
            packet << byte;
            addMessage(lock, NetworkMessage(ReservedCommand::PUNCH_HOLE_AUTHENTICATED, packet, connection.getID(), -1));
            // The answer's write is in flight now: the connection goes over
            // once it is done.
            sendMessages(lock);
            completePunchHole(lock, findSlot(handle));
            return;
        }
    }
    disconnect(lock, slot);
}

void Facilitator::completePunchHole(Lock& lock, Slot slot) {
    if (slot == nullptr || !*slot) {
        return;
    }
    if ((*slot)->getWriteBuffer() != nullptr) {
        // Only this table leads the write's handler to the connection: it
        // goes over from writeEnded. No caller may take its place meanwhile.
        ORVEK_DEBUG("PUNCH SETTLED, WRITE IN FLIGHT");
        handOverSerial = (*slot)->getSerial();
        stopListening(lock);
        return;
    }
    std::shared_ptr<Connection> connection = std::move(*slot);
    connection->getReconnectTimer().cancel();
    connection->setID(connectionID);
    // The receiving communicator's mutex comes after ours.
    if (!communicator->addConnection(std::move(connection))) {
        ORVEK_WARNING("Punched connection dropped.");
    }
    ORVEK_DEBUG("PUNCH COMPLETE");
    reset(lock);
}

void Facilitator::writeEnded(Lock& lock, Slot slot, const error_code& error) {
    const bool handingOver = handOverSerial != 0 && (*slot)->getSerial() == handOverSerial;
    if (handingOver && error) {
        // What the peer was to get is lost with the connection that settled
        // the exchange.
        ORVEK_DEBUG("PUNCH LOST: " + error.message());
        abandon(lock);
        return;
    }
    Communicator::writeEnded(lock, slot, error);
    if (handingOver && *slot && (*slot)->getWriteBuffer() == nullptr) {
        completePunchHole(lock, slot);
    }
}

void Facilitator::reset(Lock& lock) {
    disconnect(lock, -1);
    stopListening(lock);
    authenticated = false;
    handOverSerial = 0;
    connectionID = -1;
    communicator = &getTCP().getServer();
    timeoutTimer.cancel();
}

void Facilitator::handleTimeoutDeadline(const error_code& error) {
    if (error) {
        return;
    }
    Lock lock(getMutex());
    if (timeoutTimer.expiry() > NetworkClock::now()) {
        return;
    }
    ORVEK_DEBUG("TIMEOUT: " + core::toString(connectionID));
    abandon(lock);
}

void Facilitator::abandon(Lock& lock) {
    if (connectionID >= 0) {
        communicator->disconnected(static_cast<unsigned int>(connectionID));
    }
    reset(lock);
}

} // namespace orvek::network::tcp
