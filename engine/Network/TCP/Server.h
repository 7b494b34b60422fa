#pragma once

#include "engine/Network/TCP/Communicator.h"

namespace orvek::network::tcp {

// The communicator for incoming connections: listen, then take and send
// messages like the client.
class Server : public Communicator {
public:
    explicit Server(TCP& tcp);
    ~Server() override;
};

} // namespace orvek::network::tcp
