/*
 * Splits a "HOST:PORT" text into host and port number, and builds the default text from the fixed
 * host and port. Parsing cuts at the last colon, strips brackets from the host, checks the host
 * and then the port, and throws at the first check that fails. The validity test runs the same
 * parsing and turns a throw into false, so the two cannot disagree.
 */
#include "game/Core/CommunicationEndpoint.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Exception.h"

namespace tarsune::core {

namespace {

constexpr std::size_t HOST_LENGTH_MAX = 253;

} // namespace

const std::string CommunicationEndpoint::MASTER_SERVER_HOST = "master.tarsune.net";

unsigned short CommunicationEndpoint::getMasterServerPort() { return 6120; }

std::string CommunicationEndpoint::getMasterServer() {
    return MASTER_SERVER_HOST + ":" + std::to_string(getMasterServerPort());
}

std::pair<std::string, unsigned short> CommunicationEndpoint::parse(const std::string& value) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos) {
        ORVEK_THROW("Invalid master server \"" + value + "\": HOST:PORT expected.");
    }
    std::string name = value.substr(0, colon);
    const std::string portText = value.substr(colon + 1);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    // A host that itself holds colons passes only in brackets: "[::1]:6120" gives "::1" and 6120,
    // while "::1:6120" is refused.
    const bool hostValid =
        !name.empty() && name.size() <= HOST_LENGTH_MAX &&
        std::none_of(name.begin(), name.end(), [](char c) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '[' || c == ']' || c == '/';
        }) &&
        (name.find(':') == std::string::npos || value.front() == '[');
    if (!hostValid) {
        ORVEK_THROW("Invalid master server host in \"" + value + "\".");
    }
    unsigned int number = 0;
    // Five digits reach at most 99999, which fits the number, so the range check below sees the
    // true value.
    bool portValid = !portText.empty() && portText.size() <= 5;
    for (const char c : portText) {
        if (c < '0' || c > '9') {
            portValid = false;
            break;
        }
        number = number * 10 + static_cast<unsigned int>(c - '0');
    }
    if (!portValid || number == 0 || number > 65535) {
        ORVEK_THROW("Invalid master server port in \"" + value + "\".");
    }
    return {name, static_cast<unsigned short>(number)};
}

bool CommunicationEndpoint::isValid(const std::string& value) {
    try {
        parse(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tarsune::core
