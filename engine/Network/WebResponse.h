#pragma once

#include <string>

namespace orvek::network {

// The finished result of one web request as the main thread receives it. The
// empty response (ID 4294967295, no URL) converts to false.
class WebResponse {
public:
    WebResponse();
    // tooLarge: the service answered, but its answer was refused for its
    // size (the request failed then).
    WebResponse(unsigned int id, bool success, const std::string& url, const std::string& body,
                bool tooLarge = false);

    const std::string& getBody() const { return body; }
    unsigned int getID() const { return id; }
    const std::string& getURL() const { return url; }
    bool isSuccess() const { return success; }
    bool isTooLarge() const { return tooLarge; }

    // Non-null exactly when the URL is not empty.
    operator void*() const;
    bool operator==(unsigned int other) const { return id == other; }
    bool operator!=(unsigned int other) const { return id != other; }

private:
    std::string body;
    unsigned int id;
    bool success;
    std::string url;
    bool tooLarge = false;
};

} // namespace orvek::network
