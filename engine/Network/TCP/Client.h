#pragma once

#include "engine/Network/TCP/Communicator.h"

namespace orvek::network::tcp {

// The communicator for outgoing connections. In the program connection 0 is
// the game server and connection 1 the master server, which is also the relay
// for hole punching.
class Client : public Communicator {
public:
    explicit Client(TCP& tcp);
    ~Client() override;

    using Communicator::connect;
    // Connects without binding a local endpoint; relayConnectionID is the ID
    // under which the relay knows the peer (-1: no relay fallback).
    void connect(const std::string& host, unsigned short port, unsigned int id, int relayConnectionID);

    // Marks connection `id` as the relay of the facilitator and tells the relay
    // this program's private endpoint (PRIVATE_ENDPOINT). Refused, with a
    // warning, unless that connection is connected.
    void setRelay(unsigned int id);
};

} // namespace orvek::network::tcp
