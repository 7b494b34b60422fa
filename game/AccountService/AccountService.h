#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "game/AccountService/AccountStore.h"

namespace tarsune::accountservice {

// A stand-in for the online account service on Boost's HTTP library. It
// answers GET "/PBEM_test/TarsunePC/register.php" (login, password, email)
// and ".../login.php" (login, password) with a body of a code, a blank and a
// text, and "/reset_pass" with a page. Requests are served one at a time on
// one thread of its own; queries are never logged, as they carry passwords.
class AccountService {
public:
    enum Code : int {
        SUCCESS = 0,
        NAME_TAKEN = 1,
        WRONG_CREDENTIALS = 2,
        MALFORMED_REQUEST = 3,
        NOT_SAVED = 4,
    };

    struct Answer {
        unsigned int status = 200;
        std::string contentType = "text/plain";
        std::string body;
    };

    static const std::string SERVICE_PATH;
    static constexpr std::size_t MAX_TARGET = 4096;
    static constexpr std::size_t MAX_PASSWORD = 256;

    explicit AccountService(AccountStore& store);
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // Listens on the address and port (0: any free one) and serves on a
    // thread until stop or destruction; throws when it cannot listen.
    void start(const std::string& address, unsigned short port);
    void stop();
    unsigned short getPort() const { return port; }

    // The answer to a GET of the request target.
    Answer answer(const std::string& target);

    // The query's pairs, each value percent-decoded ("+" stays "+"); false
    // for a malformed query: a pair without "=", a key given twice, or a bad
    // percent escape.
    static bool parseQuery(const std::string& query, std::map<std::string, std::string>& pairs);
    static bool percentDecode(const std::string& text, std::string& decoded);

private:
    void accept();

    AccountStore& store;
    boost::asio::io_context io;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    std::thread thread;
    unsigned short port;
};

} // namespace tarsune::accountservice
