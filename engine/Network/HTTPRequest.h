#pragma once

#include "engine/Network/WebRequest.h"

#include <string>

namespace orvek::network {

// A web request with a method and the body that a POST sends. Also holds the
// process-wide user-agent text, set once at start-up on the main thread; no
// transfer sends it.
class HTTPRequest : public WebRequest {
public:
    enum Method : unsigned int { GET = 0, POST = 1, HEAD = 2 };

    explicit HTTPRequest(const std::string& url);

    const std::string& getData() const { return data; }
    void setData(const std::string& value) { data = value; }
    unsigned int getMethod() const { return method; }
    // Codes other than GET, POST and HEAD are kept and set no method.
    void setMethod(unsigned int value) { method = value; }

    static const std::string& getUserAgent();
    static void setUserAgent(const std::string& userAgent);

private:
    std::string data;
    unsigned int method;

    static std::string userAgent;
};

} // namespace orvek::network
