#include "game/AccountService/AccountService.h"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <exception>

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

AccountService::Answer reply(int code, const std::string& text) {
    AccountService::Answer answer;
    answer.body = std::to_string(code) + " " + text;
    return answer;
}

// One connection: one request, one answer, then the connection closes.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(tcp::socket socket, AccountService& service) : stream(std::move(socket)), service(service) {}

    void run() {
        parser.body_limit(0);
        parser.header_limit(8192);
        stream.expires_after(REQUEST_TIMEOUT);
        http::async_read(stream, buffer, parser,
                         [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             self->handle(error);
                         });
    }

private:
    void handle(const boost::system::error_code& error) {
        if (error) {
            return;
        }
        const http::request<http::empty_body>& request = parser.get();
        AccountService::Answer answer;
        if (request.method() != http::verb::get) {
            answer.status = 405;
            answer.body = std::to_string(AccountService::MALFORMED_REQUEST) + " Only GET is served.";
        } else {
            answer = service.answer(std::string(request.target()));
        }
        response.version(request.version());
        response.result(static_cast<http::status>(answer.status));
        response.set(http::field::content_type, answer.contentType);
        response.set(http::field::cache_control, "no-store");
        response.keep_alive(false);
        response.body() = answer.body;
        response.prepare_payload();
        http::async_write(stream, response,
                          [self = shared_from_this()](const boost::system::error_code&, std::size_t) {
                              boost::system::error_code ignored;
                              self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                          });
    }

    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    http::request_parser<http::empty_body> parser;
    http::response<http::string_body> response;
    AccountService& service;
};

} // namespace

const std::string AccountService::SERVICE_PATH = "/PBEM_test/TarsunePC/";

AccountService::AccountService(AccountStore& store) : store(store), port(0) {}

AccountService::~AccountService() { stop(); }

void AccountService::start(const std::string& address, unsigned short requested) {
    acceptor = std::make_unique<tcp::acceptor>(io, tcp::endpoint(boost::asio::ip::make_address(address), requested));
    port = acceptor->local_endpoint().port();
    accept();
    // A request whose handling throws (a hash that cannot be made, memory
    // that runs out) loses its answer, never the service.
    thread = std::thread([this] { orvek::core::IOContextRunner::run(io); });
}

void AccountService::stop() {
    io.stop();
    if (thread.joinable()) {
        thread.join();
    }
}

void AccountService::accept() {
    acceptor->async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        if (!error) {
            std::make_shared<Exchange>(std::move(socket), *this)->run();
        }
        accept();
    });
}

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
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool AccountService::parseQuery(const std::string& query, std::map<std::string, std::string>& pairs) {
    pairs.clear();
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        std::string key, value;
        if (!percentDecode(pair.substr(0, equals), key) || !percentDecode(pair.substr(equals + 1), value) ||
            !pairs.emplace(key, value).second) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

AccountService::Answer AccountService::answer(const std::string& target) {
    if (target.size() > MAX_TARGET) {
        return reply(MALFORMED_REQUEST, "The request is too long.");
    }
    const std::size_t mark = target.find('?');
    const std::string path = target.substr(0, mark);
    if (path == "/reset_pass") {
        Answer page;
        page.contentType = "text/html; charset=utf-8";
        page.body = RESET_PAGE;
        return page;
    }
    const bool registering = path == SERVICE_PATH + "register.php";
    if (!registering && path != SERVICE_PATH + "login.php") {
        Answer missing = reply(MALFORMED_REQUEST, "No such page.");
        missing.status = 404;
        return missing;
    }
    std::map<std::string, std::string> pairs;
    if (mark == std::string::npos || !parseQuery(target.substr(mark + 1), pairs)) {
        return reply(MALFORMED_REQUEST, "The request is malformed.");
    }
    const std::string& name = pairs["login"];
    const std::string& password = pairs["password"];
    if (name.empty() || !orvek::core::RegEx::match(name, tarsune::core::RegEx::ACCOUNT_NAME) || password.empty() ||
        password.size() > MAX_PASSWORD) {
        return reply(MALFORMED_REQUEST, "The name or the password is malformed.");
    }
    if (registering) {
        const std::string& email = pairs["email"];
        if (!orvek::core::RegEx::match(email, orvek::core::RegEx::EMAIL)) {
            return reply(MALFORMED_REQUEST, "The e-mail address is malformed.");
        }
        switch (store.create(name, email, password)) {
        case AccountStore::Outcome::CREATED:
            orvek::core::logger.logInfo("Account \"" + name + "\" created.");
            return reply(SUCCESS, "The account was created.");
        case AccountStore::Outcome::NAME_TAKEN:
            return reply(NAME_TAKEN, "The name is taken.");
        case AccountStore::Outcome::NOT_SAVED:
            return reply(NOT_SAVED, "The account could not be saved.");
        default:
            return reply(MALFORMED_REQUEST, "The request is malformed.");
        }
    }
    if (store.check(name, password) != AccountStore::Outcome::ACCEPTED) {
        orvek::core::logger.logInfo("Log-in of \"" + name + "\" refused.");
        return reply(WRONG_CREDENTIALS, "Wrong name or password.");
    }
    orvek::core::logger.logInfo("Log-in of \"" + name + "\".");
    return reply(SUCCESS, "Welcome.");
}

} // namespace tarsune::accountservice
