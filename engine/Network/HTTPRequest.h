#pragma once

#include <string>

namespace orvek::network {

// An HTTP request. Holds the process-wide user-agent text, set once at
// start-up on the main thread before any web request is made.
class HTTPRequest {
public:
    static const std::string& getUserAgent();
    static void setUserAgent(const std::string& userAgent);

private:
    static std::string userAgent;
};

} // namespace orvek::network
