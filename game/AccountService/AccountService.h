#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "game/AccountService/AccountStore.h"
#include "game/AccountService/AttemptLimiter.h"

namespace tarsune::accountservice {

// A stand-in for the online account service on Boost's HTTP library. It
// answers GET "/PBEM_test/TarsunePC/register.php" (login, password, email)
// and ".../login.php" (login, password) with a body of a code, a blank and a
// text, and "/reset_pass" with a page. Requests are read and answered on one
// thread of its own; the password hashes they need are made on a few worker
// threads. Queries are never logged, as they carry passwords.
//
// Guessing is bounded before any hash is made: failed log-ins are counted
// per account at a host, per host and per account, and past a few free ones
// each further try waits longer (AttemptLimiter) until a bound an hour is
// reached; a try that comes too early is answered TOO_MANY_TRIES at once.
// New accounts are bounded per host likewise. A host has at most
// HOST_WORK_MAX hashes queued or under way, and a try from a host and
// account without failures goes ahead of the others, so that a flood of
// guesses does not keep a player waiting.
class AccountService {
public:
    enum Code : int {
        SUCCESS = 0,
        NAME_TAKEN = 1,
        WRONG_CREDENTIALS = 2,
        MALFORMED_REQUEST = 3,
        NOT_SAVED = 4,
        TOO_MANY_TRIES = 5,
    };

    struct Answer {
        unsigned int status = 200;
        std::string contentType = "text/plain";
        std::string body;
    };

    static const std::string SERVICE_PATH;
    static constexpr std::size_t MAX_TARGET = 4096;
    static constexpr std::size_t MAX_PASSWORD = 256;
    // Hashes of one host queued or under way at once.
    static constexpr unsigned int HOST_WORK_MAX = 2;
    // Hashes waiting for a worker, of tries from hosts with failures.
    static constexpr std::size_t QUEUE_MAX = 64;

    // Failed log-ins of one account from one host: 4 at once, then waits
    // of 1, 2, 4 ... up to 120 seconds, at most 30 within an hour.
    static AttemptLimiter::Policy accountAtHostPolicy();
    // Failed log-ins from one host, whatever the account.
    static AttemptLimiter::Policy hostPolicy();
    // Failed log-ins of one account from hosts that have not logged in to
    // it before.
    static AttemptLimiter::Policy accountPolicy();
    // New accounts asked for by one host.
    static AttemptLimiter::Policy registrationPolicy();

    using Done = std::function<void(const Answer&)>;

    // Starts `workers` threads that make the hashes.
    explicit AccountService(AccountStore& store, unsigned int workers = 2);
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // Listens on the address and port (0: any free one) and serves on a
    // thread until stop or destruction; throws when it cannot listen.
    void start(const std::string& address, unsigned short port);
    void stop();
    unsigned short getPort() const { return port; }

    // Answers a GET of the request target from the host (hostKey): at once
    // or, when it needs a hash, on a worker thread.
    void answer(const std::string& target, const std::string& host, Done done);
    // The same, waiting for the answer.
    Answer answer(const std::string& target, const std::string& host = "127.0.0.1");

    // The host whose tries are counted together: an IPv4 address, or the
    // first 64 bits of an IPv6 address (one site's network).
    static std::string hostKey(const boost::asio::ip::address& address);

    // The query's pairs, each value percent-decoded ("+" stays "+"); false
    // for a malformed query: a pair without "=", a key given twice, or a bad
    // percent escape.
    static bool parseQuery(const std::string& query, std::map<std::string, std::string>& pairs);
    static bool percentDecode(const std::string& text, std::string& decoded);

private:
    void accept();
    void work();
    // Queues a hash; false when the queue is full.
    bool submit(bool urgent, std::function<void()> job);
    // Takes a hash of the host in hand; false when it has HOST_WORK_MAX.
    bool takeWork(const std::string& host);
    void finishWork(const std::string& host);
    void logIn(const std::string& name, const std::string& password, const std::string& host, const Done& done);
    void registerAccount(const std::string& name, const std::string& email, const std::string& password,
                         const std::string& host, const Done& done);

    AccountStore& store;

    std::mutex limitsMutex;
    AttemptLimiter accountAtHostFailures;
    AttemptLimiter hostFailures;
    AttemptLimiter accountFailures;
    AttemptLimiter registrations;
    std::unordered_map<std::string, unsigned int> hostWork;
    // The accounts at hosts that logged in since the start: their tries do
    // not count towards, nor wait for, the account's own bound.
    std::set<std::string> knownHosts;

    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<std::function<void()>> urgentJobs;
    std::deque<std::function<void()>> otherJobs;
    bool ending = false;
    std::vector<std::thread> workers;

    boost::asio::io_context io;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    std::thread thread;
    unsigned short port;
};

} // namespace tarsune::accountservice
