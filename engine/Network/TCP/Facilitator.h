#pragma once

#include "engine/Network/TCP/Communicator.h"

#include <mutex>

namespace orvek::network::tcp {

// Sets up a direct connection to a peer by hole punching through a relay.
// Its mutex comes before every other communicator's.
class Facilitator : public Communicator {
public:
    explicit Facilitator(TCP& tcp);
    ~Facilitator() override;

    // The client connection that is the relay; -1 for none.
    void setRelay(int clientConnectionID);
    // Asks the relay for a hole punch to the peer it knows under
    // relayConnectionID, for the client's connection connectionID.
    void connect(unsigned int relayConnectionID, int connectionID);
    // The payload of PUNCH_HOLE_ENDPOINTS, which arrived on connection
    // fromID of communicator `from`.
    void punchHole(core::Packet& packet, const Communicator& from, int fromID);
    // Ends the hole punch that would hand a connection to `communicator`
    // under that ID.
    void cancel(unsigned int connectionID, const Communicator* communicator);

private:
    std::mutex relayMutex;
    int relay;
};

} // namespace orvek::network::tcp
