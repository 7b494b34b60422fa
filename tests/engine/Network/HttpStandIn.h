/*
 * Runs an asynchronous server whose handlers all execute on one thread, while the test's thread
 * sets the answer mode and reads the recorded targets. A connection goes from accept through
 * readHead to answer, and from there to flood or drip in the endless modes. Its state lives in a
 * shared Exchange that the pending handler holds, so the connection closes when no handler or list
 * refers to it any more. A connection serves a single request.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web tests, on a thread of its
// own. Paths: /missing answers 404, /moved 301 with a body of its own, /big a
// body of BIG_SIZE bytes, /echo the method and the request body, /hang
// accepts and never answers; any other path 200 with "ok " and the target.
// A hostile service's answers, to every path while set by setAnswer: a
// 200 OK declaring a body of 4 GiB and sending it, one that sends without
// end and without a length, and one that drips a byte every half second.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <chrono>
#include <istream>
#include <list>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace networktest {

class HttpStandIn {
public:
    static constexpr std::size_t BIG_SIZE = 300000;
    // What an endless answer sends at most before it closes: far past the
    // client's bound, so that a client that kept it all fails its test, and
    // yet no threat to the machine that runs the test.
    static constexpr std::size_t FLOOD_MAX = 64u << 20;

    enum class Answer { PLAIN, HUGE_DECLARED, ENDLESS, DRIP, SILENT };
    void setAnswer(Answer value) { hostile.store(value); }

    // Port 0 lets the system choose a free port. The first accept must be queued before the thread
    // starts, since io.run returns at once when it has no work.
    HttpStandIn() : acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
        thread = std::thread([this] { io.run(); });
    }
    // Stopping makes run return even with connections pending. The join must follow before any
    // member goes, because the handlers use them and destroying a joinable thread ends the
    // program.
    ~HttpStandIn() {
        io.stop();
        thread.join();
    }

    unsigned short port() const { return acceptor.local_endpoint().port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port()); }

    // The request targets received so far, in order.
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

private:
    // Holds the buffers as well as the socket: async_write does not copy its data, so output and
    // body must stay alive and unchanged until the write's handler runs.
    struct Exchange {
        explicit Exchange(boost::asio::io_context& io) : socket(io) {}
        boost::asio::ip::tcp::socket socket;
        boost::asio::streambuf input;
        std::string method;
        std::string target;
        std::string body;
        std::string output;
        std::size_t flooded = 0;
    };

    // Queues one accept, whose handler queues the next, so there is work for io.run as long as
    // accepts succeed. An error ends the chain.
    void accept() {
        auto exchange = std::make_shared<Exchange>(io);
        acceptor.async_accept(exchange->socket, [this, exchange](const boost::system::error_code& error) {
            if (error) {
                return;
            }
            readHead(exchange);
            accept();
        });
    }

    // Reads up to the blank line, then whatever part of the body has not arrived yet. The read may
    // take in bytes beyond the blank line, and headLength tells where the head ends.
    void readHead(const std::shared_ptr<Exchange>& exchange) {
        boost::asio::async_read_until(
            exchange->socket, exchange->input, "\r\n\r\n",
            [this, exchange](const boost::system::error_code& error, std::size_t headLength) {
                if (error) {
                    return;
                }
                std::string head(boost::asio::buffers_begin(exchange->input.data()),
                                 boost::asio::buffers_begin(exchange->input.data()) + headLength);
                // With the head dropped, the size of input counts body bytes alone.
                exchange->input.consume(headLength);
                std::istringstream lines(head);
                std::string version;
                lines >> exchange->method >> exchange->target >> version;
                std::size_t length = 0;
                std::string line;
                while (std::getline(lines, line)) {
                    // rfind from position 0 tests for a prefix, and 15 is the prefix's length.
                    // stoul skips the space and stops at the carriage return, so "Content-Length:
                    // 12" gives 12. Without such a line the length stays 0.
                    if (line.rfind("Content-Length:", 0) == 0) {
                        length = std::stoul(line.substr(15));
                    }
                }
                {
                    // The test's thread may copy the list in targets at the same moment. The
                    // target is recorded before the body is read, so a request that is never
                    // answered shows up too.
                    std::lock_guard<std::mutex> lock(mutex);
                    received.push_back(exchange->target);
                }
                const std::size_t buffered = exchange->input.size();
                // For a length of 10 with 4 bytes buffered, 6 are missing. The comparison keeps
                // the unsigned difference from wrapping when more is buffered than declared, and a
                // count of 0 completes without waiting for the client.
                const std::size_t missing = length > buffered ? length - buffered : 0;
                boost::asio::async_read(exchange->socket, exchange->input, boost::asio::transfer_exactly(missing),
                                        [this, exchange, length](const boost::system::error_code& error, std::size_t) {
                                            if (error) {
                                                return;
                                            }
                                            auto data = exchange->input.data();
                                            exchange->body.assign(boost::asio::buffers_begin(data),
                                                                  boost::asio::buffers_begin(data) + length);
                                            answer(exchange);
                                        });
            });
    }

    // The mode is read once, so a setAnswer during the call cannot mix two answers. Any mode but
    // PLAIN wins over the path. The query is cut off for choosing the path, so /echo?x=1 is served
    // as /echo, while the recorded target keeps it.
    void answer(const std::shared_ptr<Exchange>& exchange) {
        const std::string path = exchange->target.substr(0, exchange->target.find('?'));
        std::string status = "200 OK";
        std::string extra;
        std::string body;
        const Answer mode = hostile.load();
        if (mode == Answer::HUGE_DECLARED || mode == Answer::ENDLESS) {
            // The declared length is 2^32, one more than 32 bits can hold. ENDLESS sends no
            // length, so the client can tell the end just by the close.
            exchange->output = std::string("HTTP/1.1 200 OK\r\n") +
                               (mode == Answer::HUGE_DECLARED ? "Content-Length: 4294967296\r\n" : "") +
                               "Connection: close\r\n\r\n";
            boost::asio::async_write(exchange->socket, boost::asio::buffer(exchange->output),
                                     [this, exchange](const boost::system::error_code& error, std::size_t) {
                                         if (!error) {
                                             flood(exchange);
                                         }
                                     });
            return;
        }
        if (mode == Answer::DRIP) {
            // At two bytes a second the declared million would take about 500000 seconds, so a
            // client has to give up by itself.
            exchange->output = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n";
            boost::asio::async_write(exchange->socket, boost::asio::buffer(exchange->output),
                                     [this, exchange](const boost::system::error_code& error, std::size_t) {
                                         if (!error) {
                                             drip(exchange);
                                         }
                                     });
            return;
        }
        if (path == "/hang" || mode == Answer::SILENT) {
            std::lock_guard<std::mutex> lock(mutex);
            // Keeping a reference holds the socket open. Without it the Exchange would go when
            // this handler returns, and the client would see a close instead of silence.
            hung.push_back(exchange);
            return;
        } else if (path == "/missing") {
            status = "404 Not Found";
            body = "not here";
        } else if (path == "/moved") {
            status = "301 Moved Permanently";
            extra = "Location: /ok\r\n";
            body = "moved body";
        } else if (path == "/big") {
            body.assign(BIG_SIZE, 'b');
        } else if (path == "/echo") {
            body = exchange->method + " " + exchange->body;
        } else {
            body = "ok " + exchange->target;
        }
        // A HEAD request gets the length of the body it would have had, but no body.
        exchange->output = "HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + (exchange->method == "HEAD" ? "" : body);
        boost::asio::async_write(exchange->socket, boost::asio::buffer(exchange->output),
                                 [exchange](const boost::system::error_code&, std::size_t) {
                                     boost::system::error_code ignored;
                                     // Errors are ignored because the client may already have
                                     // gone.
                                     exchange->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
                                 });
    }

    // Blocks of a body until the client goes, or FLOOD_MAX has been sent.
    void flood(const std::shared_ptr<Exchange>& exchange) {
        // The limit is reached after 1024 blocks of 64 KiB. It also ends the answer that declared
        // 4 GiB, which the client then sees cut short.
        if (exchange->flooded >= FLOOD_MAX) {
            boost::system::error_code ignored;
            exchange->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            return;
        }
        // The next block is prepared when the previous write has finished, so body is never
        // changed under a running write.
        exchange->flooded += 64 * 1024;
        exchange->body.assign(64 * 1024, 'x');
        boost::asio::async_write(exchange->socket, boost::asio::buffer(exchange->body),
                                 [this, exchange](const boost::system::error_code& error, std::size_t) {
                                     if (!error) {
                                         flood(exchange);
                                     }
                                 });
    }

    // A byte every half second until the client goes.
    void drip(const std::shared_ptr<Exchange>& exchange) {
        // The handler holds its own timer, since destroying the timer would cancel the wait. Each
        // byte uses a new timer, and the first comes half a second after the head.
        auto timer = std::make_shared<boost::asio::steady_timer>(io, std::chrono::milliseconds(500));
        timer->async_wait([this, exchange, timer](const boost::system::error_code& error) {
            if (error) {
                return;
            }
            exchange->body = "d";
            boost::asio::async_write(exchange->socket, boost::asio::buffer(exchange->body),
                                     [this, exchange](const boost::system::error_code& failed, std::size_t) {
                                         if (!failed) {
                                             drip(exchange);
                                         }
                                     });
        });
    }

    // Atomic because the test's thread writes it while the server's thread reads it.
    std::atomic<Answer> hostile{Answer::PLAIN};
    // Declared before the acceptor and the kept exchanges, so that it is built first and destroyed
    // after their sockets.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> received;
    std::list<std::shared_ptr<Exchange>> hung;
};

} // namespace networktest
