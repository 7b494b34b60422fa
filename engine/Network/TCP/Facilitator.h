#pragma once

#include "engine/Network/TCP/Communicator.h"
#include "engine/Network/TCP/Timer.h"

namespace orvek::network::tcp {

// Sets up a direct connection to a peer by hole punching through a relay that
// both peers are connected to (the client's relay connection, see
// Client::setRelay). The requester, whose direct connect failed, asks the
// relay (PUNCH_HOLE); the relay sends both peers the other's public and
// private endpoints, a shared random byte and who opens (PUNCH_HOLE_ENDPOINTS).
// Each peer then connects from its relay connection's local port to the other
// and listens on that port; the initiator sends the byte on every connection
// that gets through (PUNCH_HOLE_AUTHENTICATION), the requester answers the
// first right one (PUNCH_HOLE_AUTHENTICATED), and that connection goes to the
// client under the ID that asked, or on the initiator's side to the server
// under its lowest free ID. Everything else is dropped. A connection changes
// hands only once no write of the facilitator's is in flight on it: such a
// write's handler finds the connection in the facilitator's table alone, so a
// connection handed over earlier would lose the rest of that write and never
// send again. Until then the exchange is settled: listening stops and nothing
// else completes it.
//
// Slots: 0 the connection to the public endpoint, 1 to the private one (when
// it differs), 2 the accepted one. The exchange ends within 6 s of the relay's
// answer; a requester also gives up 6 s after asking, or when the relay
// answers PUNCH_HOLE_INVALID_HOST, with DISCONNECTED for the asked ID.
//
// The facilitator's mutex comes before every other communicator's.
class Facilitator : public Communicator {
public:
    explicit Facilitator(TCP& tcp);
    ~Facilitator() override;

    // The client connection that is the relay; -1 for none.
    void setRelay(int clientConnectionID);
    // Asks the relay for a hole punch to the peer it knows under
    // relayConnectionID, for the client's connection connectionID. Called by
    // the client with its own mutex released.
    void connect(unsigned int relayConnectionID, int connectionID);
    // The payload of PUNCH_HOLE_ENDPOINTS that arrived on connection fromID of
    // `from`; ignored unless that is the client's relay connection. Called
    // with from's mutex released.
    void punchHole(core::Packet& packet, const Communicator& from, int fromID);
    // The relay found no peer for this program's PUNCH_HOLE.
    void invalidHost(const Communicator& from, int fromID);
    // Ends the hole punch that would hand a connection to `communicator`
    // under that ID.
    void cancel(unsigned int connectionID, const Communicator* communicator);

    using Communicator::handleTimeoutDeadline;

protected:
    void connected(Lock& lock, Slot slot) override;
    void disconnected(Lock& lock, Slot slot) override;
    void handleAccept(const boost::system::error_code& error, std::uint64_t serial) override;
    void handleConnect(const boost::system::error_code& error, Endpoints endpoints, Handle handle) override;
    void handleRead(const boost::system::error_code& error, Handle handle) override;
    void processMessage(Lock& lock, NetworkMessage& message, Slot slot) override;
    void writeEnded(Lock& lock, Slot slot, const boost::system::error_code& error) override;
    void setAcceptorOptions(boost::system::error_code& error) override;

private:
    void reset(Lock& lock);
    void completePunchHole(Lock& lock, Slot slot);
    void handleTimeoutDeadline(const boost::system::error_code& error);
    // Ends the exchange without a connection: the ID that asked is lost.
    void abandon(Lock& lock);
    void armTimeout();
    bool isRelay(Lock& lock, const Communicator& from, int fromID);

    bool authenticated;
    Communicator* communicator;
    int connectionID;
    unsigned char token;
    int relay;
    bool initiator;
    // The serial of the connection that goes over once its write is done;
    // 0 for none.
    std::uint64_t handOverSerial;
    Timer timeoutTimer;
};

} // namespace orvek::network::tcp
