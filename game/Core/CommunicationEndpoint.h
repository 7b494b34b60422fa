#pragma once

#include <string>

namespace tarsune::core {

// Where the master server is reached, and the connection ID under which the
// TCP client keeps it (the game server is connection 0).
class CommunicationEndpoint {
public:
    CommunicationEndpoint() = delete;

    static const std::string MASTER_SERVER_HOST;
    static constexpr unsigned int MASTER_SERVER_ID = 1;

    static unsigned short getMasterServerPort();
};

} // namespace tarsune::core
