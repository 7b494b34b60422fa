/*
 * Builds the log-in and account-creation requests, sends them through a WebCommunicator it does
 * not own, and reads the number that opens a reply as its code. A request goes out under the base
 * path current at that moment, so setBaseURL has to come before the requests it should affect.
 * Replies are picked up separately with getResponse.
 */
#include "game/Network/Online.h"

#include <limits>

#include "engine/Core/Logger.h"
#include "engine/Network/WebCommunicator.h"
#include "engine/Network/WebRequest.h"

namespace tarsune::network {

namespace {

// A text shorter than the prefix compares as unequal, so no length check is needed.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

const std::string Online::SERVICE_PATH = "/PBEM_test/TarsunePC/";
// Built from SERVICE_PATH, which must stay defined above it: constants of one source file are
// initialised in the order of their definitions.
const std::string Online::DEFAULT_BASE_PATH = "http://127.0.0.1:6180" + SERVICE_PATH;

Online::Response::Response() : value(-1) {}

Online::Response::Response(const orvek::network::WebResponse& response)
    : orvek::network::WebResponse(response), value(-1) {
    setValue();
}

// The value is reset first, so each early return leaves -1. "12 text" gives 12, while "12abc" and
// a lone "-" give -1; a body of "-1" cannot be told from one without a code.
void Online::Response::setValue() {
    value = -1;
    // A failed transfer has no code, whatever its body holds.
    if (!isSuccess() || getBody().empty()) {
        return;
    }
    const std::string& body = getBody();
    const std::string code = body.substr(0, body.find(' '));
    // An empty code (a body that begins with a blank) is no code either.
    if (code.empty()) {
        return;
    }
    // The whole word is decimal digits, after at most a minus sign: no
    // leading blank of another kind, no plus sign. A number too large for
    // the code is no code rather than a clipped one.
    const bool negative = code[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (first == code.size()) {
        return;
    }
    long long number = 0;
    for (std::size_t i = first; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return;
        }
        number = number * 10 + (code[i] - '0');
        // Checked after every digit, so the sum cannot overflow however long the word is. The
        // bound is one above the largest int because 2147483648 is still needed for the smallest
        // negative one; the range check below then refuses it without the minus sign.
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return;
        }
    }
    number = negative ? -number : number;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return;
    }
    value = static_cast<int>(number);
}

Online::Online(orvek::network::WebCommunicator& communicator)
    : communicator(communicator), basePath(DEFAULT_BASE_PATH) {}

bool Online::isSafeOrigin(const std::string& schemeAndHost) {
    std::string rest;
    bool secure = false;
    if (startsWith(schemeAndHost, "https://")) {
        secure = true;
        rest = schemeAndHost.substr(8);
    } else if (startsWith(schemeAndHost, "http://")) {
        rest = schemeAndHost.substr(7);
    } else {
        return false;
    }
    // Only a host and port may follow the scheme. A path or query would end up in front of the
    // service path, and with an '@' the real host would be what follows it.
    if (rest.empty() || rest.find_first_of("/?#@ \\") != std::string::npos) {
        return false;
    }
    if (secure) {
        return true;
    }
    std::string host = rest;
    if (startsWith(host, "[")) {
        // An IPv6 host holds colons itself, so it is cut after its bracket: "[::1]:8080" gives
        // "[::1]". Without a closing bracket the whole text stays and matches no loopback name.
        host = host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

bool Online::setBaseURL(const std::string& schemeAndHost) {
    if (!isSafeOrigin(schemeAndHost)) {
        ORVEK_WARNING("The account service \"" + schemeAndHost +
                      "\" is refused: a host other than this computer is reached over https only.");
        return false;
    }
    basePath = schemeAndHost + SERVICE_PATH;
    return true;
}

// The base path ends in a slash, so the request must not begin with one.
void Online::perform(const std::string& request, unsigned int id) { communicator.perform(basePath + request, id); }

std::string Online::getLoginRequest(const std::string& name, const std::string& password) {
    using orvek::network::WebRequest;
    // Encoding keeps an '&' or '=' inside a value from being read as the start of another
    // parameter.
    return "login.php?login=" + WebRequest::urlEncode(name) + "&password=" + WebRequest::urlEncode(password);
}

std::string Online::getCreateAccountRequest(const std::string& name, const std::string& password,
                                            const std::string& email) {
    using orvek::network::WebRequest;
    return "register.php?login=" + WebRequest::urlEncode(name) + "&password=" + WebRequest::urlEncode(password) +
           "&email=" + WebRequest::urlEncode(email);
}

void Online::login(const std::string& name, const std::string& password) {
    perform(getLoginRequest(name, password), LOGIN);
}

void Online::createAccount(const std::string& name, const std::string& password, const std::string& email) {
    perform(getCreateAccountRequest(name, password, email), CREATE_ACCOUNT);
}

Online::Response Online::getResponse() {
    const orvek::network::WebResponse response = communicator.getResponse();
    if (!response) {
        return Response();
    }
    return Response(response);
}

} // namespace tarsune::network
