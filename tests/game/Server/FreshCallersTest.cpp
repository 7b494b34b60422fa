// The real game server under idle callers that other hosts keep calling
// with: joiners who send their join at once and players who take their
// seats back with their secrets get in, and the log does not grow with the
// calls. The callers come from loopback addresses (127.0.0.0/8) standing
// for other hosts, at a bounded rate, for a bounded count of calls.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/Core/Command.h"
#include "game/Server/Server.h"
#include "tests/game/Server/RawFrameClient.h"
#include "tests/game/Server/ServerTesting.h"

namespace {

using namespace std::chrono_literals;
using tarsune::core::Command;
using tarsune::testing::RawFrameClient;
using Clock = std::chrono::steady_clock;

// Idle callers on a thread of their own: a number of sockets, called again
// in turn at `rate` calls a second, each from the address that addressOf
// gives for the call; a socket is called again at its turn whether the
// server has closed it or still holds it.
class IdleCallers {
public:
    using AddressOf = std::function<std::string(unsigned int call, std::size_t socket)>;
    // The longest the callers run.
    static constexpr std::chrono::seconds LIMIT{120};

    IdleCallers(unsigned short port, unsigned int rate, std::size_t sockets, AddressOf addressOf)
        : port(port), rate(rate), sockets(sockets), addressOf(std::move(addressOf)), worker([this] { run(); }) {}
    ~IdleCallers() { stop(); }
    IdleCallers(const IdleCallers&) = delete;
    IdleCallers& operator=(const IdleCallers&) = delete;

    void stop() {
        stopped.store(true);
        if (worker.joinable()) {
            worker.join();
        }
    }
    unsigned int getCalls() const { return calls.load(); }
    // Calls a second since the start.
    double getRate() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return seconds > 0.0 ? calls.load() / seconds : 0.0;
    }

    // A fresh address of 127.0.0.0/8 for each call, never 127.0.0.1 and
    // none of 127.0.0.x that the tests' own peers call from.
    static std::string freshAddress(unsigned int call, std::size_t) {
        return "127." + std::to_string(20 + (call / (250 * 256)) % 200) + "." + std::to_string((call / 250) % 256) +
               "." + std::to_string(2 + call % 250);
    }
    // Sixteen hosts, 127.0.0.2 to 127.0.0.17, each with as many sockets
    // as its share of the slots.
    static std::string sixteenHosts(unsigned int, std::size_t socket) {
        return "127.0.0." + std::to_string(2 + socket % 16);
    }

private:
    void run() {
        std::vector<std::unique_ptr<RawFrameClient>> open(sockets);
        std::size_t turn = 0;
        while (!stopped.load() && Clock::now() - started < LIMIT) {
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            if (calls.load() >= seconds * rate) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            open[turn] = std::make_unique<RawFrameClient>();
            open[turn]->connectFrom(addressOf(next++, turn), port);
            calls.fetch_add(1);
            turn = (turn + 1) % open.size();
        }
    }

    unsigned short port;
    unsigned int rate;
    std::size_t sockets;
    AddressOf addressOf;
    unsigned int next = 0;
    std::atomic<bool> stopped{false};
    std::atomic<unsigned int> calls{0};
    Clock::time_point started = Clock::now();
    std::thread worker;
};

// What a join came to: seated (with the seat's new secret), or the key of
// its refusal ("closed" when the server closed it without a word).
struct Answer {
    bool seated = false;
    // The join was not written at once: a busy machine held the joiner
    // between its call and its write for longer than JOIN_AT_ONCE.
    bool late = false;
    std::string key;
    std::string secret;
    std::unique_ptr<RawFrameClient> connection;
};

// The longest a joiner that sends its join at once takes from its call to
// the write of its join. At 2,000 calls a second the waiting callers of a
// full table turn over in a few dozen milliseconds, so a joiner that a busy
// machine keeps from writing for longer is one that sent nothing yet, and may
// give way as any such caller does.
constexpr std::chrono::milliseconds JOIN_AT_ONCE{10};
// The tries beyond the ten counted that may come late before a case gives up.
constexpr unsigned int LATE_MAX = 40;

class FreshCallersTest : public tarsune::testing::ServerFixture {
protected:
    // A client from the address that sends VERSION and PLAYER_NAME (with
    // the secret, when given) the moment its connection stands, as the
    // client program does.
    Answer join(const std::string& from, const std::string& name, const std::string& secret = std::string()) {
        Answer answer;
        answer.connection = std::make_unique<RawFrameClient>();
        RawFrameClient& client = *answer.connection;
        const Clock::time_point called = Clock::now();
        if (!client.connectFrom(from, port)) {
            answer.key = "no connection";
            return answer;
        }
        orvek::core::Packet payload;
        payload << name;
        if (!secret.empty()) {
            payload << secret;
        }
        client.write(RawFrameClient::version() + RawFrameClient::frame(Command::PLAYER_NAME, payload));
        answer.late = Clock::now() - called > JOIN_AT_ONCE;
        const auto end = Clock::now() + 20s;
        while (Clock::now() < end) {
            for (const RawFrameClient::Frame& frame : client.receive()) {
                orvek::core::Packet read;
                read.getData() = frame.payload;
                if (frame.command == Command::CONTROLLER_ID) {
                    unsigned char player = 0;
                    read >> player >> answer.secret;
                    answer.seated = true;
                    return answer;
                }
                if (frame.command == Command::SERVER_INFO) {
                    read >> answer.key;
                    return answer;
                }
            }
            if (client.closedSeen) {
                answer.key = "closed";
                return answer;
            }
            std::this_thread::sleep_for(2ms);
        }
        answer.key = "no answer";
        return answer;
    }

    // The server's processor time so far, in seconds.
    double processorSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(server->getID()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t end = text.rfind(')');
        if (end == std::string::npos) {
            return 0.0;
        }
        std::istringstream fields(text.substr(end + 2));
        std::string field;
        unsigned long long user = 0;
        unsigned long long system = 0;
        // Fields 3 to 13, then user and system time in clock ticks.
        for (int i = 3; i <= 13; ++i) {
            fields >> field;
        }
        fields >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
};

struct FloodCase {
    const char* what;
    unsigned int rate;
};

const FloodCase FLOODS[] = {{"300 calls a second", 300}, {"1,300 calls a second", 1300}, {"2,000 calls a second", 2000}};

// The calls it takes the callers to fill every slot a few times over. (A
// server that keeps its callers waiting rather than closing them may hold
// the callers below their rate.)
unsigned int underWay(unsigned int) {
    return 4u * tarsune::server::Server::CONNECTIONS_MAX;
}

TEST_F(FreshCallersTest, JoinersWhoSendTheirJoinAtOnceAreSeatedAmidstIdleCallersFromFreshAddresses) {
    for (const FloodCase& flood : FLOODS) {
        SCOPED_TRACE(flood.what);
        TearDown();
        SetUp();
        ASSERT_NE(startServer(), 0);
        IdleCallers idle(port, flood.rate, 24, IdleCallers::freshAddress);
        ASSERT_TRUE(tarsune::testing::waitUntil([&] { return idle.getCalls() >= underWay(flood.rate); }));
        unsigned int seated = 0;
        unsigned int tries = 0;
        unsigned int late = 0;
        std::vector<std::string> refusals;
        for (unsigned int round = 0; tries < 10 && late <= LATE_MAX; ++round) {
            // Three other hosts, each of which called before.
            const std::string from = "127.0.1." + std::to_string(1 + round % 3);
            Answer answer = join(from, "Joiner " + std::to_string(round));
            // A try whose join the machine held back is no try of a joiner
            // who sends it at once, whatever it came to.
            if (answer.late) {
                ++late;
                continue;
            }
            ++tries;
            if (answer.seated) {
                ++seated;
            } else {
                refusals.push_back(answer.key);
            }
            // The joiner leaves, and its seat is open again.
        }
        std::cout << flood.what << ": " << seated << " of " << tries << " seated (" << late
                  << " tries written late left out), the callers at " << idle.getRate() << " calls a second"
                  << std::endl;
        ASSERT_EQ(tries, 10u) << "the machine let a joiner write its join at once in " << tries << " tries only";
        std::string why;
        for (const std::string& key : refusals) {
            why += key + " ";
        }
        EXPECT_GE(seated, 9u) << why;
        idle.stop();
        EXPECT_TRUE(serverRuns());
    }
}

TEST_F(FreshCallersTest, APlayerTakesHisSeatBackWithHisSecretAmidstIdleCallersFromFreshAddresses) {
    for (const FloodCase& flood : FLOODS) {
        SCOPED_TRACE(flood.what);
        TearDown();
        SetUp();
        ASSERT_NE(startServer(), 0);
        tarsune::testing::TestClient* ada = ServerFixture::join("Ada");
        ASSERT_NE(ada, nullptr);
        Answer bob = join("127.0.0.50", "Bob");
        ASSERT_TRUE(bob.seated) << bob.key;
        ada->send(Command::READY);
        bob.connection->write(RawFrameClient::frame(Command::READY));
        ASSERT_TRUE(ada->waitFor(Command::START_GAME, std::chrono::seconds(60)).has_value()) << log();
        std::string secret = bob.secret;
        bob.connection->reset();
        ASSERT_TRUE(logShows("left the game")) << log();

        IdleCallers idle(port, flood.rate, 24, IdleCallers::freshAddress);
        ASSERT_TRUE(tarsune::testing::waitUntil([&] { return idle.getCalls() >= underWay(flood.rate); }));
        unsigned int back = 0;
        unsigned int tries = 0;
        unsigned int late = 0;
        std::vector<std::string> refusals;
        while (tries < 10 && late <= LATE_MAX) {
            // Bob's host called many times before: each time he came back.
            Answer answer = join("127.0.0.50", "Bob", secret);
            if (answer.seated) {
                // The secret he named is spent, whether the try counts or not.
                secret = answer.secret;
            }
            if (answer.late) {
                ++late;
                answer.connection->reset();
                continue;
            }
            ++tries;
            if (answer.seated) {
                ++back;
            } else {
                refusals.push_back(answer.key);
            }
            // He is gone again at once; the seat waits for his new secret.
            answer.connection->reset();
        }
        std::cout << flood.what << ": " << back << " of " << tries << " taken back (" << late
                  << " tries written late left out), the callers at " << idle.getRate() << " calls a second"
                  << std::endl;
        ASSERT_EQ(tries, 10u) << "the machine let Bob write his join at once in " << tries << " tries only";
        std::string why;
        for (const std::string& key : refusals) {
            why += key + " ";
        }
        EXPECT_GE(back, 9u) << why;
        idle.stop();
        EXPECT_TRUE(serverRuns());
    }
}

// The log says what a flood does, not each of its calls: it grows by a
// bounded amount however many calls come, whether from a few hosts or from
// ever new addresses.
TEST_F(FreshCallersTest, AnIdleFloodGrowsTheLogByABoundedAmount) {
    struct Case {
        const char* what;
        std::size_t sockets;
        IdleCallers::AddressOf addressOf;
    };
    const Case cases[] = {
        {"sixteen hosts", 16 * tarsune::server::Server::CONNECTIONS_PER_ADDRESS, IdleCallers::sixteenHosts},
        {"fresh addresses", 24, IdleCallers::freshAddress}};
    // Calls enough to fill the slots many times over, and until the end of
    // an interval of the log's counts, with the count lines it writes.
    constexpr unsigned int CALLS = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NE(startServer(), 0);
        IdleCallers idle(port, 2000, c.sockets, c.addressOf);
        ASSERT_TRUE(tarsune::testing::waitUntil([&] { return idle.getCalls() >= underWay(2000); }));
        const std::size_t before = log().size();
        const unsigned int callsBefore = idle.getCalls();
        const double processorBefore = processorSeconds();
        const auto start = Clock::now();
        ASSERT_TRUE(tarsune::testing::waitUntil([&] {
            return idle.getCalls() >= callsBefore + CALLS &&
                   log().find("were left out of the log.", before) != std::string::npos;
        })) << idle.getCalls() - callsBefore << " calls";
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::size_t grown = log().size() - before;
        const double processor = processorSeconds() - processorBefore;
        const unsigned int calls = idle.getCalls() - callsBefore;
        std::cout << c.what << ": " << calls << " calls in " << seconds << " s, the log grew by " << grown
                  << " bytes (" << grown / seconds << " bytes a second), the server spent " << processor
                  << " s of processor time (" << processor * 1e6 / calls << " us a call)" << std::endl;
        // Each kind of line a flood repeats is written for a few hosts once
        // in ten seconds, with a line of its count: some kilobytes, where
        // each call wrote hundreds of bytes.
        EXPECT_LT(grown, 128u * 1024u) << log().substr(before, 4000);
        idle.stop();
        EXPECT_TRUE(serverRuns());
    }
}

} // namespace
