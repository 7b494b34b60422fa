#pragma once

#include <string>
#include <utility>

namespace tarsune::core {

// Where the master server is reached, and the connection ID under which the
// TCP client keeps it (the game server is connection 0).
class CommunicationEndpoint {
public:
    CommunicationEndpoint() = delete;

    static const std::string MASTER_SERVER_HOST;
    static constexpr unsigned int MASTER_SERVER_ID = 1;

    static unsigned short getMasterServerPort();
    // The master server's host and port as one text: "HOST:PORT".
    static std::string getMasterServer();

    // "HOST:PORT", with an IPv6 address in brackets ("[::1]:6120"). Throws
    // orvek::core::Exception for an empty or overlong host, one with blanks
    // or control characters, or a port that is no decimal number from 1 to
    // 65535.
    static std::pair<std::string, unsigned short> parse(const std::string& value);
    // Whether parse takes the text.
    static bool isValid(const std::string& value);
};

} // namespace tarsune::core
