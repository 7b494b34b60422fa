// The account service as a program: guesses and new accounts bounded while a
// player logs in, accounts that outlive a kill in the middle of new ones,
// and a file of the older form moved into the database once.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <gtest/gtest.h>

#include "game/AccountService/AccountStore.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"

namespace serviceprogram {

namespace fs = std::filesystem;
namespace http = boost::beast::http;
using boost::asio::ip::tcp;
using tarsune::accountservice::AccountStore;

const std::string PROGRAM = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneAccountService";
const std::string REGISTER = "/PBEM_test/TarsunePC/register.php?";
const std::string LOGIN = "/PBEM_test/TarsunePC/login.php?";
constexpr std::chrono::seconds START_LIMIT(60);

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The program as a child process on a free loopback port, its output and
// error streams in a file; killed when the object goes.
class ServiceProcess {
public:
    ServiceProcess(const std::string& accounts, const std::string& output) : output(output) {
        // What an earlier run said is not taken for this one's.
        std::error_code ignored;
        fs::remove(output, ignored);
        pid = fork();
        if (pid == 0) {
            const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file >= 0) {
                dup2(file, STDOUT_FILENO);
                dup2(file, STDERR_FILENO);
                close(file);
            }
            execl(PROGRAM.c_str(), PROGRAM.c_str(), "--accounts", accounts.c_str(), "--port", "0", nullptr);
            _exit(127);
        }
    }
    ~ServiceProcess() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The port once the program says it listens; 0 when it does not.
    unsigned short waitForPort() {
        unsigned short port = 0;
        testsupport::waitUntil(
            [&] {
                const std::string text = read(output);
                const std::size_t at = text.find("Listening on port ");
                if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                    port = static_cast<unsigned short>(std::stoul(text.substr(at + 18)));
                }
                return port != 0 || hasEnded();
            },
            START_LIMIT);
        return port;
    }
    // Sends the signal and waits for the end.
    void end(int signal) {
        kill(pid, signal);
        testsupport::waitUntil([&] { return hasEnded(); }, START_LIMIT);
    }
    bool hasEnded() {
        if (!ended && waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
        }
        return ended;
    }
    std::string getOutput() const { return read(output); }

private:
    std::string output;
    pid_t pid = -1;
    bool ended = false;
};

// One GET of the target from the loopback address `source` (any of
// 127.0.0.0/8 names a host of its own); the reply's code, or -1 when no
// reply came.
int get(const std::string& source, unsigned short port, const std::string& target) {
    try {
        boost::asio::io_context io;
        tcp::socket socket(io);
        socket.open(tcp::v4());
        // A service that never answers fails the test, not hangs it.
        const timeval limit{30, 0};
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        socket.bind(tcp::endpoint(boost::asio::ip::make_address(source), 0));
        socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        http::request<http::empty_body> request{http::verb::get, target, 11};
        request.set(http::field::host, "127.0.0.1");
        http::write(socket, request);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        return std::stoi(response.body());
    } catch (const std::exception&) {
        return -1;
    }
}

std::string registration(const std::string& name, const std::string& password) {
    return REGISTER + "login=" + name + "&password=" + password + "&email=player%40mail.example";
}

std::string logIn(const std::string& name, const std::string& password) {
    return LOGIN + "login=" + name + "&password=" + password;
}

// The names of the accounts in the database.
std::set<std::string> names(const std::string& path) {
    std::set<std::string> found;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT name FROM accounts", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                found.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return found;
}

class AccountServiceProgram : public ::testing::Test {
protected:
    testsupport::TemporaryDirectory folder{"AccountServiceProgram"};
    std::string accounts = (fs::path(folder.string()) / "accounts").string();
    std::string output = (fs::path(folder.string()) / "service.out").string();
};

TEST_F(AccountServiceProgram, GuessesAndNewAccountsAreBoundedWhileAPlayerLogsIn) {
    ServiceProcess service(accounts, output);
    const unsigned short port = service.waitForPort();
    ASSERT_NE(port, 0) << service.getOutput();
    ASSERT_EQ(get("127.0.0.10", port, registration("Ann", "right")), 0);

    // A player who mistypes his password three times is let in at the fourth.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(get("127.0.0.11", port, logIn("Ann", "wrong" + std::to_string(i))), 2) << i;
    }
    EXPECT_EQ(get("127.0.0.11", port, logIn("Ann", "right")), 0);

    // A guesser at one host: six threads at Ann, two at names of no account,
    // each until the player below is through (at most MOST_TRIES tries).
    constexpr int GUESSERS = 8;
    constexpr int MOST_TRIES = 2000;
    std::mutex mutex;
    std::map<int, int> codes;
    int sent = 0;
    std::atomic<int> refused{0};
    std::atomic<bool> through{false};
    std::vector<std::thread> guessers;
    for (int g = 0; g < GUESSERS; ++g) {
        guessers.emplace_back([&, g] {
            for (int i = 0; i < MOST_TRIES && !through.load(); ++i) {
                const std::string name = g < 6 ? "Ann" : "Eve" + std::to_string(g);
                const int code = get("127.0.0.1", port, logIn(name, "guess" + std::to_string(g * MOST_TRIES + i)));
                if (code == 5) {
                    ++refused;
                }
                std::lock_guard<std::mutex> lock(mutex);
                ++codes[code];
                ++sent;
            }
        });
    }
    // Amid the flood, once it is refused, the player logs in from his own host.
    EXPECT_TRUE(testsupport::waitUntil([&] { return refused.load() >= 20; }, START_LIMIT));
    const auto before = std::chrono::steady_clock::now();
    const int playerCode = get("127.0.0.12", port, logIn("Ann", "right"));
    const auto taken = std::chrono::steady_clock::now() - before;
    through = true;
    for (std::thread& guesser : guessers) {
        guesser.join();
    }
    EXPECT_EQ(playerCode, 0);
    const double seconds = std::chrono::duration<double>(taken).count();
    std::printf("A log-in amid %d guessers: %.3f s; of %d guesses %d were answered, %d refused at once\n", GUESSERS,
                seconds, sent, codes[2], codes[5]);
    EXPECT_LT(seconds, 5.0);
    // No more than a few guesses are answered (4 free ones at Ann and 6 at
    // the host, then one after each wait of 1, 2, 4 ... seconds); each other
    // try is refused before any hash.
    EXPECT_LE(codes[2], 14);
    EXPECT_EQ(codes[2] + codes[5], sent);
    // The refused guesses did not lock the player out of his account.
    EXPECT_EQ(get("127.0.0.11", port, logIn("Ann", "right")), 0);

    // New accounts: five an hour from one host; another host is not bound by it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(get("127.0.0.20", port, registration("New" + std::to_string(i), "pass")), 0) << i;
    }
    EXPECT_EQ(get("127.0.0.20", port, registration("New5", "pass")), 5);
    EXPECT_EQ(get("127.0.0.20", port, registration("New6", "pass")), 5);
    EXPECT_EQ(get("127.0.0.21", port, registration("New7", "pass")), 0);
    service.end(SIGTERM);
    const std::set<std::string> kept = names(accounts);
    EXPECT_EQ(kept, (std::set<std::string>{"Ann", "New0", "New1", "New2", "New3", "New4", "New7"}));
}

TEST_F(AccountServiceProgram, AccountsOutliveAKillInTheMiddleOfNewOnes) {
    std::set<std::string> created;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ServiceProcess service(accounts, output);
        const unsigned short port = service.waitForPort();
        ASSERT_NE(port, 0) << service.getOutput();
        // Every account answered as created in an earlier round is there.
        for (const std::string& name : created) {
            if (name.back() == '0') {
                EXPECT_EQ(get("127.0.1." + std::to_string(round), port, logIn(name, "pass-" + name)), 0) << name;
            }
        }
        // Eight hosts ask for new accounts, one after the other each, until
        // the service is killed amid them.
        std::mutex mutex;
        std::atomic<int> answered{0};
        std::vector<std::thread> hosts;
        for (int h = 0; h < 8; ++h) {
            hosts.emplace_back([&, h] {
                const std::string source = "127.0." + std::to_string(2 + round) + "." + std::to_string(h + 1);
                for (int k = 0; k < 5; ++k) {
                    const std::string name = "R" + std::to_string(round) + "x" + std::to_string(h) + "x" +
                                             std::to_string(k);
                    const int code = get(source, port, registration(name, "pass-" + name));
                    if (code == -1) {
                        return;
                    }
                    if (code == 0) {
                        std::lock_guard<std::mutex> lock(mutex);
                        created.insert(name);
                        ++answered;
                    }
                }
            });
        }
        EXPECT_TRUE(testsupport::waitUntil([&] { return answered.load() >= 6; }, START_LIMIT));
        service.end(SIGKILL);
        for (std::thread& host : hosts) {
            host.join();
        }
    }
    ServiceProcess service(accounts, output);
    ASSERT_NE(service.waitForPort(), 0) << service.getOutput();
    service.end(SIGKILL);
    // Every account answered as created is kept, and the database is whole.
    const std::set<std::string> kept = names(accounts);
    for (const std::string& name : created) {
        EXPECT_EQ(kept.count(name), 1u) << name;
    }
    EXPECT_GE(created.size(), 18u);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(accounts.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok");
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

TEST_F(AccountServiceProgram, AnAccountsFileOfTheOlderFormIsMovedIntoTheDatabaseOnce) {
    // Two accounts as the older service wrote them: the passwords "first
    // secret" and "second&secret".
    const std::string old =
        "Ann\tann@mail.example\t000102030405060708090a0b0c0d0e0f\t"
        "40395ed18e08e1abb8d3312c0779a1db79a087c532c6527af428bf82c2dfb759\n"
        "Bob\tbob@mail.example\t101112131415161718191a1b1c1d1e1f\t"
        "33be69f5b1d8bec91f7b7d5f4073d806e09384cdfd479f5339cf79c18173adec\n";
    std::ofstream(accounts, std::ios::binary) << old;
    {
        ServiceProcess service(accounts, output);
        const unsigned short port = service.waitForPort();
        ASSERT_NE(port, 0) << service.getOutput();
        EXPECT_NE(service.getOutput().find("The 2 accounts of \"" + accounts +
                                           "\" were moved into a database; the file is kept as \"" + accounts +
                                           ".old\"."),
                  std::string::npos)
            << service.getOutput();
        EXPECT_EQ(get("127.0.0.2", port, logIn("Ann", "first%20secret")), 0);
        EXPECT_EQ(get("127.0.0.2", port, logIn("Bob", "second%26secret")), 0);
        EXPECT_EQ(get("127.0.0.2", port, logIn("Bob", "second")), 2);
        EXPECT_EQ(get("127.0.0.2", port, registration("Cid", "third")), 0);
        service.end(SIGTERM);
    }
    EXPECT_TRUE(AccountStore::isDatabase(accounts));
    EXPECT_EQ(read(accounts + ".old"), old);
    // The next start finds the database and moves nothing again.
    ServiceProcess service(accounts, output);
    const unsigned short port = service.waitForPort();
    ASSERT_NE(port, 0) << service.getOutput();
    EXPECT_EQ(service.getOutput().find("moved"), std::string::npos) << service.getOutput();
    EXPECT_FALSE(fs::exists(accounts + ".old.2"));
    EXPECT_EQ(get("127.0.0.3", port, logIn("Ann", "first%20secret")), 0);
    EXPECT_EQ(get("127.0.0.3", port, logIn("Cid", "third")), 0);
    service.end(SIGTERM);
    EXPECT_EQ(names(accounts), (std::set<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(read(accounts + ".old"), old);
}

} // namespace serviceprogram
