/*
 * Serves account registration and log-in over HTTP. An accepted connection becomes an Exchange,
 * which reads one request on the io thread and passes its target and the peer's host key to
 * answer(). Malformed or unknown requests are answered at once; the others go through
 * registerAccount() or logIn(), which check the limits under limitsMutex and then queue a job that
 * calls the store on a worker thread. The job updates the limits again and calls done, which posts
 * the answer back to the io thread. The queues have their own jobsMutex, and the two mutexes are
 * never held together.
 */
#include "game/AccountService/AccountService.h"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <future>

#include "engine/Core/IOContextRunner.h"
#include "engine/Core/Logger.h"
#include "engine/Core/RegEx.h"
#include "game/Core/RegEx.h"

namespace tarsune::accountservice {

namespace {

namespace http = boost::beast::http;
using boost::asio::ip::tcp;

// How long one connection may take to send its request.
constexpr std::chrono::seconds REQUEST_TIMEOUT(10);

const char* const RESET_PAGE =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tarsune: reset your password</title></head>"
    "<body><h1>Reset your password</h1><p>Write to the game's support with your account name and the e-mail "
    "address of the account; you will receive a new password there.</p></body></html>";

// The result code goes into the body, as in "2 Wrong name or password.", while the HTTP status
// stays at its default of 200. A caller that wants another status sets it on the returned answer.
AccountService::Answer reply(int code, const std::string& text) {
    AccountService::Answer answer;
    answer.body = std::to_string(code) + " " + text;
    return answer;
}

AccountService::Answer tooEarly(AttemptLimiter::Clock::duration wait) {
    // Rounds up, so a client that waits as long as told is not early again: 1.2 seconds left is
    // reported as 2. Callers pass a wait above zero, so "0 seconds" is not reported.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return reply(AccountService::TOO_MANY_TRIES,
                 "Too many tries: try again in " + std::to_string(seconds) + (seconds == 1 ? " second." : " seconds."));
}

AccountService::Answer unserved() {
    AccountService::Answer answer = reply(AccountService::TOO_MANY_TRIES, "The request could not be served: try again later.");
    answer.status = 503;
    return answer;
}

AccountService::Answer busy() {
    return reply(AccountService::TOO_MANY_TRIES, "Too many requests at once: try again in a moment.");
}

// One connection: one request, one answer, then the connection closes.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    // Keeps a reference to the service, which must outlive the exchange.
    Exchange(tcp::socket socket, AccountService& service) : stream(std::move(socket)), service(service) {}

    void run() {
        // A request that announces a body fails the read, and handle() then drops the connection
        // without an answer.
        parser.body_limit(0);
        parser.header_limit(8192);
        stream.expires_after(REQUEST_TIMEOUT);
        // The handler's shared pointer is what keeps the exchange alive between steps. It needs an
        // object already owned by a shared_ptr, so run() cannot be called from the constructor.
        http::async_read(stream, buffer, parser,
                         [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             self->handle(error);
                         });
    }

private:
    void handle(const boost::system::error_code& error) {
        // Covers the timeout and a broken request alike: returning releases the last reference,
        // and the socket closes with the exchange.
        if (error) {
            return;
        }
        const http::request<http::empty_body>& request = parser.get();
        if (request.method() != http::verb::get) {
            AccountService::Answer answer;
            answer.status = 405;
            answer.body = std::to_string(AccountService::MALFORMED_REQUEST) + " Only GET is served.";
            respond(answer);
            return;
        }
        boost::system::error_code peerError;
        // The peer may have gone by now. Without an address there is no host to count the try
        // against, so the request is dropped.
        const tcp::endpoint peer = stream.socket().remote_endpoint(peerError);
        if (peerError) {
            return;
        }
        // A hash is made on a worker thread; the answer goes out on the
        // service's own.
        service.answer(std::string(request.target()), AccountService::hostKey(peer.address()),
                       [self = shared_from_this()](const AccountService::Answer& answer) {
                           // The answer is copied because the reference is valid only during this
                           // call. Posting also keeps the stream and the response to the io
                           // thread, whichever thread calls done.
                           boost::asio::post(self->stream.get_executor(), [self, answer] { self->respond(answer); });
                       });
    }

    void respond(const AccountService::Answer& answer) {
        const http::request<http::empty_body>& request = parser.get();
        response.version(request.version());
        response.result(static_cast<http::status>(answer.status));
        response.set(http::field::content_type, answer.contentType);
        // An answer holds for one try only; a cached one could be shown for a later log-in with
        // the same target.
        response.set(http::field::cache_control, "no-store");
        response.keep_alive(false);
        response.body() = answer.body;
        // Sets the content length from the body, so it has to follow the assignment of the body.
        response.prepare_payload();
        // The time to read the request was spent before a hash was made.
        stream.expires_after(REQUEST_TIMEOUT);
        http::async_write(stream, response,
                          [self = shared_from_this()](const boost::system::error_code&, std::size_t) {
                              // The client may have closed first, which makes the shutdown fail
                              // without consequence. The socket itself closes when this handler
                              // releases the exchange.
                              boost::system::error_code ignored;
                              self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                          });
    }

    // The stream, buffer and messages are members because the asynchronous read and write use them
    // after run() and respond() have returned.
    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    http::request_parser<http::empty_body> parser;
    http::response<http::string_body> response;
    AccountService& service;
};

} // namespace

// The closing slash is needed: answer() appends the script's name directly.
const std::string AccountService::SERVICE_PATH = "/PBEM_test/TarsunePC/";

AttemptLimiter::Policy AccountService::accountAtHostPolicy() {
    return {3, std::chrono::seconds(1), std::chrono::seconds(120), 30, std::chrono::hours(1)};
}

AttemptLimiter::Policy AccountService::hostPolicy() {
    // In the same order as the policy above: 5 free failures, waits from 1 to 120 seconds, and at
    // most 40 an hour. A successful log-in does not clear this count.
    return {5, std::chrono::seconds(1), std::chrono::seconds(120), 40, std::chrono::hours(1)};
}

AttemptLimiter::Policy AccountService::accountPolicy() {
    // Looser than the limits per host, since failures from many hosts add up here: 10 are free and
    // the waits start at 2 seconds.
    return {10, std::chrono::seconds(2), std::chrono::seconds(120), 100, std::chrono::hours(1)};
}

AttemptLimiter::Policy AccountService::registrationPolicy() {
    // The first and the longest wait are both one second, so waits do not grow here; the bound of
    // 5 an hour is what holds registrations back.
    return {5, std::chrono::seconds(1), std::chrono::seconds(1), 5, std::chrono::hours(1)};
}

AccountService::AccountService(AccountStore& store, unsigned int workerCount)
    : store(store),
      accountAtHostFailures(accountAtHostPolicy()),
      hostFailures(hostPolicy()),
      accountFailures(accountPolicy()),
      registrations(registrationPolicy()),
      port(0) {
    // At least one worker is started even for a count of 0, as queued jobs would otherwise never
    // run and the waiting answer() would never return. The threads start in the body, once all the
    // members they use are initialised.
    for (unsigned int i = 0; i < std::max(workerCount, 1u); ++i) {
        workers.emplace_back([this] { work(); });
    }
}

AccountService::~AccountService() {
    // The io thread ends first, so it can queue no more jobs. The workers are joined before any
    // member is destroyed, because a running job still uses the store, the limits and, through
    // done, the io context.
    stop();
    {
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the notification.
        std::lock_guard<std::mutex> lock(jobsMutex);
        ending = true;
    }
    jobsReady.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

std::string AccountService::hostKey(const boost::asio::ip::address& address) {
    // An IPv4 client seen through an IPv6 socket gets the same key as through an IPv4 one, so its
    // tries are counted together.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    if (address.is_v4()) {
        return address.to_string();
    }
    boost::asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
    // Clears the last 8 of the 16 bytes; otherwise a client changing its address within its own
    // network would start with fresh counts.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

void AccountService::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(jobsMutex);
            jobsReady.wait(lock, [this] { return ending || !urgentJobs.empty() || !otherJobs.empty(); });
            // Tested before the queues are looked at, so jobs still queued at the end are dropped
            // unrun and their done is not called.
            if (ending) {
                return;
            }
            // Other jobs are taken only while no urgent one waits.
            std::deque<std::function<void()>>& jobs = urgentJobs.empty() ? otherJobs : urgentJobs;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs without the lock, so that other workers can take jobs and submit() is not held up
        // by a hash. An exception leaving a job would end the process, which is why the jobs catch
        // what the store throws.
        job();
    }
}

bool AccountService::submit(bool urgent, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(jobsMutex);
        std::deque<std::function<void()>>& jobs = urgent ? urgentJobs : otherJobs;
        // Only the queue of other jobs is bounded: with 64 waiting, the next is refused. Jobs
        // already taken by a worker no longer count. Urgent jobs are limited just by each host's
        // HOST_WORK_MAX.
        if (!urgent && jobs.size() >= QUEUE_MAX) {
            return false;
        }
        jobs.push_back(std::move(job));
    }
    jobsReady.notify_one();
    return true;
}

// The caller holds limitsMutex. Each success must be matched by one finishWork(), on failure paths
// too, or the host loses a place for good; after two lost places it would be answered busy every
// time.
bool AccountService::takeWork(const std::string& host) {
    unsigned int& count = hostWork[host];
    if (count >= HOST_WORK_MAX) {
        return false;
    }
    ++count;
    return true;
}

void AccountService::finishWork(const std::string& host) {
    const auto found = hostWork.find(host);
    // The caller holds limitsMutex. Entries are erased at zero, so the map holds only hosts with
    // work in hand.
    if (found != hostWork.end() && --found->second == 0) {
        hostWork.erase(found);
    }
}

void AccountService::start(const std::string& address, unsigned short requested) {
    acceptor = std::make_unique<tcp::acceptor>(io, tcp::endpoint(boost::asio::ip::make_address(address), requested));
    // Read back from the socket, since a requested port of 0 lets the system choose one.
    port = acceptor->local_endpoint().port();
    // Must come before the thread starts: an io context with nothing pending returns from its run
    // at once.
    accept();
    // A request whose handling throws (a hash that cannot be made, memory
    // that runs out) loses its answer, never the service.
    thread = std::thread([this] { orvek::core::IOContextRunner::run(io); });
}

void AccountService::stop() {
    io.stop();
    // Allows a stop without a start, and the destructor's call after an explicit stop. The workers
    // go on until destruction. Must not be called on the io thread, which cannot join itself.
    if (thread.joinable()) {
        thread.join();
    }
}

void AccountService::accept() {
    acceptor->async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        if (!error) {
            std::make_shared<Exchange>(std::move(socket), *this)->run();
        }
        // Asks for the next connection after an error too, so one failed accept does not end the
        // listening.
        accept();
    });
}

// The output is cleared first, so it must not be the same string as the input. After a failure it
// holds the part decoded so far.
bool AccountService::percentDecode(const std::string& text, std::string& decoded) {
    decoded.clear();
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must be present: in "%4" the index is 0 and the size 2, so 2 >= 2 refuses
        // it, while "%41" passes.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        // For "%41" this is 4 * 16 + 1 = 65, the letter "A". The index then skips the two digits,
        // and the loop steps past the last.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool AccountService::parseQuery(const std::string& query, std::map<std::string, std::string>& pairs) {
    pairs.clear();
    std::size_t start = 0;
    // The equality lets an empty last pair be seen: "a=1&" leaves start at 4, the size, and the
    // empty pair is refused for want of "=". An empty query is refused in the same way.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        // Only the first "=" separates, so "a=b=c" gives the value "b=c".
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        std::string key, value;
        // Keys are compared after decoding, so "a=1&%61=2" counts as the same key twice.
        if (!percentDecode(pair.substr(0, equals), key) || !percentDecode(pair.substr(equals + 1), value) ||
            !pairs.emplace(key, value).second) {
            return false;
        }
        // After the last pair end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
    return true;
}

AccountService::Answer AccountService::answer(const std::string& target, const std::string& host) {
    // Shared because a std::function must be copyable and a promise is not.
    auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> future = promise->get_future();
    answer(target, host, [promise](const Answer& answer) { promise->set_value(answer); });
    // Blocks until done is called, so this must not run on a worker thread: with one worker, the
    // job would wait behind its own caller.
    return future.get();
}

void AccountService::answer(const std::string& target, const std::string& host, Done done) {
    if (target.size() > MAX_TARGET) {
        done(reply(MALFORMED_REQUEST, "The request is too long."));
        return;
    }
    const std::size_t mark = target.find('?');
    // Without a "?" mark is npos, and the whole target is the path.
    const std::string path = target.substr(0, mark);
    if (path == "/reset_pass") {
        Answer page;
        page.contentType = "text/html; charset=utf-8";
        page.body = RESET_PAGE;
        done(page);
        return;
    }
    const bool registering = path == SERVICE_PATH + "register.php";
    if (!registering && path != SERVICE_PATH + "login.php") {
        Answer missing = reply(MALFORMED_REQUEST, "No such page.");
        missing.status = 404;
        done(missing);
        return;
    }
    std::map<std::string, std::string> pairs;
    if (mark == std::string::npos || !parseQuery(target.substr(mark + 1), pairs)) {
        done(reply(MALFORMED_REQUEST, "The request is malformed."));
        return;
    }
    // A missing key is created empty here, so it is refused like an empty value. The references
    // stay valid when "email" is looked up later, as inserting into a map moves no elements.
    const std::string& name = pairs["login"];
    const std::string& password = pairs["password"];
    // The length is that of the decoded password, in bytes.
    if (name.empty() || !orvek::core::RegEx::match(name, tarsune::core::RegEx::ACCOUNT_NAME) || password.empty() ||
        password.size() > MAX_PASSWORD) {
        done(reply(MALFORMED_REQUEST, "The name or the password is malformed."));
        return;
    }
    if (registering) {
        const std::string& email = pairs["email"];
        if (!orvek::core::RegEx::match(email, orvek::core::RegEx::EMAIL)) {
            done(reply(MALFORMED_REQUEST, "The e-mail address is malformed."));
            return;
        }
        registerAccount(name, email, password, host, done);
        return;
    }
    logIn(name, password, host, done);
}

void AccountService::registerAccount(const std::string& name, const std::string& email, const std::string& password,
                                     const std::string& host, const Done& done) {
    {
        std::lock_guard<std::mutex> lock(limitsMutex);
        const auto now = AttemptLimiter::Clock::now();
        const AttemptLimiter::Clock::duration wait = registrations.wait(host, now);
        if (wait > AttemptLimiter::Clock::duration::zero()) {
            // Called with limitsMutex held, as is the busy answer below, so done must not call
            // back into answer(): the mutex is not recursive.
            done(tooEarly(wait));
            return;
        }
        // Comes before the count, so a try refused as busy does not use up one of the host's
        // registrations.
        if (!takeWork(host)) {
            done(busy());
            return;
        }
        // Every try counts, so that tries at once cannot pass the bound.
        registrations.count(host, now);
    }
    // Everything is captured by value, as the references point into answer()'s query map, which is
    // gone when a worker runs the job.
    auto job = [this, name, email, password, host, done] {
        AccountStore::Outcome outcome = AccountStore::Outcome::NOT_SAVED;
        try {
            outcome = store.create(name, email, password);
        } catch (const std::exception& error) {
            // A hash that cannot be made, memory that runs out: this request
            // is refused, never the service ended.
            ORVEK_WARNING(std::string("A request could not be served: ") + error.what());
            {
                std::lock_guard<std::mutex> lock(limitsMutex);
                finishWork(host);
            }
            done(unserved());
            return;
        }
        {
            std::lock_guard<std::mutex> lock(limitsMutex);
            // The place is given back before the answer goes out, so a client that sends its next
            // request at once is not told the service is busy.
            finishWork(host);
        }
        switch (outcome) {
        case AccountStore::Outcome::CREATED:
            orvek::core::logger.logInfo("Account \"" + name + "\" created.");
            done(reply(SUCCESS, "The account was created."));
            break;
        case AccountStore::Outcome::NAME_TAKEN:
            done(reply(NAME_TAKEN, "The name is taken."));
            break;
        case AccountStore::Outcome::NOT_SAVED:
            done(reply(NOT_SAVED, "The account could not be saved."));
            break;
        default:
            done(reply(MALFORMED_REQUEST, "The request is malformed."));
            break;
        }
    };
    // Registrations never go ahead of others. When the queue is full the place is given back, but
    // the try stays counted.
    if (!submit(false, job)) {
        std::lock_guard<std::mutex> lock(limitsMutex);
        finishWork(host);
        done(busy());
    }
}

void AccountService::logIn(const std::string& name, const std::string& password, const std::string& host,
                           const Done& done) {
    const std::string accountAtHost = name + "@" + host;
    bool urgent = false;
    {
        std::lock_guard<std::mutex> lock(limitsMutex);
        const auto now = AttemptLimiter::Clock::now();
        // The longest wait decides: with 4 seconds due for the account at this host and 1 for the
        // host, the client is told 4.
        AttemptLimiter::Clock::duration wait =
            std::max(accountAtHostFailures.wait(accountAtHost, now), hostFailures.wait(host, now));
        const bool known = knownHosts.count(accountAtHost) != 0;
        if (!known) {
            wait = std::max(wait, accountFailures.wait(name, now));
        }
        // Refused before any hash is made.
        if (wait > AttemptLimiter::Clock::duration::zero()) {
            done(tooEarly(wait));
            return;
        }
        // Failures are counted only once the hash is made, so this also bounds how many tries of
        // one host can pass on the same counts: two.
        if (!takeWork(host)) {
            done(busy());
            return;
        }
        // A host that has logged in to the account before stays urgent even after failures, and so
        // is not refused for a full queue.
        urgent = known || (accountAtHostFailures.getCount(accountAtHost, now) == 0 &&
                           hostFailures.getCount(host, now) == 0);
    }
    auto job = [this, name, password, host, accountAtHost, done] {
        AccountStore::Outcome outcome = AccountStore::Outcome::REFUSED;
        try {
            outcome = store.check(name, password);
        } catch (const std::exception& error) {
            // A hash that cannot be made, memory that runs out: this request
            // is refused, never the service ended.
            ORVEK_WARNING(std::string("A request could not be served: ") + error.what());
            {
                std::lock_guard<std::mutex> lock(limitsMutex);
                finishWork(host);
            }
            // A try the store could not check is not counted as a failure.
            done(unserved());
            return;
        }
        bool nowWaits = false;
        {
            std::lock_guard<std::mutex> lock(limitsMutex);
            finishWork(host);
            const auto now = AttemptLimiter::Clock::now();
            if (outcome == AccountStore::Outcome::ACCEPTED) {
                // Only this account's count at this host is cleared; the host's and the account's
                // own counts stand, so one good log-in does not wipe out failures on other
                // accounts.
                accountAtHostFailures.clear(accountAtHost);
                // The set of the hosts known to accounts stays bounded.
                if (knownHosts.size() >= 100000) {
                    // Drops the whole set. Those hosts fall under the account's own bound again
                    // until their next successful log-in.
                    knownHosts.clear();
                }
                knownHosts.insert(accountAtHost);
            } else {
                accountAtHostFailures.count(accountAtHost, now);
                hostFailures.count(host, now);
                // Looked up again rather than taken from the first check, as another try may have
                // succeeded while this hash was made.
                if (knownHosts.count(accountAtHost) == 0) {
                    accountFailures.count(name, now);
                }
                // Equality, not "at least", so the message is logged when the count reaches 6 and
                // not for every failure after it.
                nowWaits = hostFailures.getCount(host, now) == hostPolicy().free + 1;
            }
        }
        if (outcome != AccountStore::Outcome::ACCEPTED) {
            orvek::core::logger.logInfo("Log-in of \"" + name + "\" refused.");
            if (nowWaits) {
                orvek::core::logger.logInfo("Further log-ins from " + host + " wait: it failed " +
                                            std::to_string(hostPolicy().free + 1) + " times.");
            }
            // Every outcome but ACCEPTED gets this one text, so the answer does not tell whether
            // the name exists.
            done(reply(WRONG_CREDENTIALS, "Wrong name or password."));
            return;
        }
        orvek::core::logger.logInfo("Log-in of \"" + name + "\".");
        done(reply(SUCCESS, "Welcome."));
    };
    // Fails only for a try that is not urgent. No password was checked, so no failure is counted.
    if (!submit(urgent, job)) {
        std::lock_guard<std::mutex> lock(limitsMutex);
        finishWork(host);
        done(busy());
    }
}

} // namespace tarsune::accountservice
