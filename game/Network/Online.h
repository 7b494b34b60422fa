#pragma once

#include <string>

#include "engine/Network/WebResponse.h"

namespace orvek::network {
class WebCommunicator;
}

namespace tarsune::network {

// The client of the online account service: log-in and account-creation
// requests as HTTP GETs under the service's base URL, and their replies with
// the code that each body begins with. The base URL carries the password in
// its query, so a host other than the loopback one must be reached over
// https.
class Online {
public:
    // A reply and its code: 0 success, -1 no code (the transfer failed, or
    // the body does not begin with a whole decimal number: digits, after at
    // most a minus sign), else the service's error number.
    class Response : public orvek::network::WebResponse {
    public:
        Response();
        explicit Response(const orvek::network::WebResponse& response);

        void setValue();
        int getValue() const { return value; }

    private:
        int value;
    };

    enum RequestID : unsigned int {
        CREATE_ACCOUNT = 1,
        LOGIN = 2,
    };

    // The path every base URL ends in.
    static const std::string SERVICE_PATH;
    // The base URL used until one is set.
    static const std::string DEFAULT_BASE_PATH;

    explicit Online(orvek::network::WebCommunicator& communicator);

    // The scheme, host and optional port before the service path, as the
    // setting holds it ("http://127.0.0.1:8080"). False, leaving the base URL
    // as it was, for a plain-http host other than the loopback one or
    // anything that is no http(s) address.
    bool setBaseURL(const std::string& schemeAndHost);
    const std::string& getBasePath() const { return basePath; }

    void perform(const std::string& request, unsigned int id);
    void login(const std::string& name, const std::string& password);
    void createAccount(const std::string& name, const std::string& password, const std::string& email);
    Response getResponse();

    // The relative request texts, each value URL-encoded once.
    static std::string getLoginRequest(const std::string& name, const std::string& password);
    static std::string getCreateAccountRequest(const std::string& name, const std::string& password,
                                               const std::string& email);
    // True for an http(s) origin that may carry a password: https, or http
    // to 127.0.0.1, [::1] or localhost.
    static bool isSafeOrigin(const std::string& schemeAndHost);

private:
    orvek::network::WebCommunicator& communicator;
    std::string basePath;
};

} // namespace tarsune::network
