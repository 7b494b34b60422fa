/*
 * Starts each request as a GET with an empty body and keeps one user-agent text that all requests
 * share.
 */
#include "engine/Network/HTTPRequest.h"

namespace orvek::network {

std::string HTTPRequest::userAgent;

HTTPRequest::HTTPRequest(const std::string& url) : WebRequest(url), method(GET) {}

const std::string& HTTPRequest::getUserAgent() {
    return userAgent;
}

void HTTPRequest::setUserAgent(const std::string& text) {
    userAgent = text;
}

} // namespace orvek::network
