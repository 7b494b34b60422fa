#include "engine/Network/WebTransfer.h"

#include "engine/Network/HTTPRequest.h"
#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/WebRequest.h"
#include "tests/engine/Network/HttpStandIn.h"
#include "tests/engine/Network/FreePort.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using networktest::logged;
using orvek::network::HTTPRequest;
using orvek::network::NetworkClock;
using orvek::network::WebRequest;
using orvek::network::WebTransfer;

// Members are built from top to bottom and destroyed in reverse, so the transfer is made after
// libcurl's global state and goes before it and the server. Each test gets a new fixture, and with
// it an empty list of requested targets.
class WebTransferTest : public ::testing::Test {
protected:
    networktest::ClockGuard clock;
    // Sets libcurl's global state up, as the program's network module does.
    orvek::network::Network network;
    networktest::HttpStandIn server;
    WebTransfer transfer;
};

TEST_F(WebTransferTest, OutcomesOfOkMissingAndRedirectedPages) {
    struct Case {
        std::string path;
        bool success;
        std::string body;
    };
    for (const Case& c : {Case{"/page?q=1", true, "ok /page?q=1"}, Case{"/missing", false, ""},
                          Case{"/moved", true, "moved body"}}) {
        // Old content shows that a success replaces the string and a failure empties it.
        std::string body = "earlier content";
        std::string warning;
        bool result = false;
        warning = logged([&] { result = transfer.perform(server.base() + c.path, body); });
        EXPECT_EQ(result, c.success) << c.path;
        EXPECT_EQ(body, c.body) << c.path;
        if (!c.success) {
            EXPECT_NE(warning.find("Could not download \"" + server.base() + c.path + "\": "), std::string::npos)
                << warning;
        }
    }
    // The last target is the path that was asked for, so the transfer stops at the answer to
    // "/moved" and takes its body as a success. This check needs "/moved" to be the last case.
    EXPECT_EQ(server.targets().back(), "/moved") << "the redirect was not followed";
}

TEST_F(WebTransferTest, AFailureIsLoggedWithoutTheQueryValues) {
    std::string body;
    const std::string warning = logged([&] {
        EXPECT_FALSE(transfer.perform(server.base() + "/missing?user=bob&password=hunter2", body));
    });
    // Both checks are needed: the password must be absent, and the rest of the URL must still be
    // there to identify the request.
    EXPECT_EQ(warning.find("hunter2"), std::string::npos) << warning;
    EXPECT_NE(warning.find("/missing?user=*&password=*"), std::string::npos) << warning;
}

TEST_F(WebTransferTest, AnUnreachableServerIsAFalseResultWithAnEmptyBody) {
    const unsigned short unused = networktest::freePort();
    std::string body = "stale";
    EXPECT_NE(logged([&] { EXPECT_FALSE(transfer.perform("http://127.0.0.1:" + std::to_string(unused) + "/", body)); }),
              "");
    EXPECT_EQ(body, "");
}

TEST_F(WebTransferTest, FileDownloadsAppendAtTheStreamPositionAndReportProgress) {
    testsupport::TemporaryDirectory directory("tarsune-web");
    const std::string path = directory.string() + "/download";
    EXPECT_EQ(transfer.getProgress().updateTime, 0u);
    {
        // Both downloads write to this one stream, so the second continues where the first ended.
        // The block closes the stream, which flushes it, before the file is read back.
        std::ofstream stream(path, std::ios::binary);
        EXPECT_TRUE(transfer.perform(server.base() + "/big", stream));
        // The record holds the last report accepted (at most one a millisecond).
        const WebTransfer::Progress progress = transfer.getProgress();
        EXPECT_NE(progress.updateTime, 0u);
        // The last report may have been dropped for coming within the same millisecond as the one
        // before, so the record can lag behind the full size. The total can be 0 because libcurl
        // reports that while the length is unknown.
        EXPECT_LE(progress.downloaded, networktest::HttpStandIn::BIG_SIZE);
        EXPECT_TRUE(progress.downloadTotal == 0 || progress.downloadTotal == networktest::HttpStandIn::BIG_SIZE);
        EXPECT_EQ(progress.uploaded, 0);
        EXPECT_GE(progress.downloadSpeed, 0);
        EXPECT_TRUE(transfer.perform(WebRequest(server.base() + "/small"), stream));
    }
    std::ifstream input(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string(networktest::HttpStandIn::BIG_SIZE, 'b') + "ok /small");
    transfer.resetProgress();
    EXPECT_EQ(transfer.getProgress().downloaded, 0);
}

TEST_F(WebTransferTest, MethodsSendTheirBodyOrNone) {
    HTTPRequest post(server.base() + "/echo");
    post.setMethod(HTTPRequest::POST);
    post.setData("name=a%20b");
    std::string body;
    EXPECT_TRUE(transfer.perform(post, body));
    // The data goes out as it was set, with its "%20" neither decoded nor encoded again.
    EXPECT_EQ(body, "POST name=a%20b");
    HTTPRequest head(server.base() + "/echo");
    head.setMethod(HTTPRequest::HEAD);
    EXPECT_TRUE(transfer.perform(head, body));
    EXPECT_EQ(body, "");
    // libcurl keeps the options of a handle between transfers, so the POST data and the bodiless
    // HEAD must both be undone for a later request to get its body.
    HTTPRequest get(server.base() + "/echo");
    EXPECT_TRUE(transfer.perform(get, body));
    EXPECT_EQ(body, "GET ");
    EXPECT_TRUE(transfer.perform(server.base() + "/echo", body)) << "a plain transfer after a HEAD gets its body";
    EXPECT_EQ(body, "GET ");
}

TEST_F(WebTransferTest, ProgressReportsMeasureSpeedsAcrossTheWrapOfTheTickCount) {
    NetworkClock::setTicks(UINT32_MAX - 9);  // 2^32 - 10
    // Each total comes before its current count, download first: 100 of 1000 bytes received, 10 of
    // 50 sent.
    WebTransfer::setProgress(&transfer, 1000, 100, 50, 10);
    WebTransfer::Progress progress = transfer.getProgress();
    EXPECT_EQ(progress.downloaded, 100);
    EXPECT_EQ(progress.downloadTotal, 1000);
    EXPECT_EQ(progress.uploaded, 10);
    EXPECT_EQ(progress.uploadTotal, 50);
    EXPECT_EQ(progress.downloadSpeed, 0) << "the first report sets no speed";
    EXPECT_EQ(progress.updateTime, UINT32_MAX - 9);
    // The same millisecond: nothing changes.
    WebTransfer::setProgress(&transfer, 1000, 900, 50, 40);
    EXPECT_EQ(transfer.getProgress().downloaded, 100);
    // Unsigned 32-bit subtraction carries over the wrap: 5 - (2^32 - 10) gives 15 ms. The speeds
    // are measured from the last accepted report, so the dropped 900 does not count: (400 - 100) /
    // 15 = 20 and (40 - 10) / 15 = 2 bytes per millisecond.
    NetworkClock::setTicks(5);
    WebTransfer::setProgress(&transfer, 1000, 400, 50, 40);
    progress = transfer.getProgress();
    EXPECT_DOUBLE_EQ(progress.downloadSpeed, 20.0) << "300 bytes in 15 ms";
    EXPECT_DOUBLE_EQ(progress.uploadSpeed, 2.0);
    EXPECT_EQ(progress.updateTime, 5u);
}

TEST_F(WebTransferTest, AHungServerEndsInTheStallTimeOut) {
    // The fixture's handle was made under the default limits and has
    // transferred with them; the new ones reach it at its next transfer.
    std::string body;
    EXPECT_TRUE(transfer.perform(server.base() + "/before", body));
    WebTransfer::setTimeLimits(2, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(logged([&] { EXPECT_FALSE(transfer.perform(server.base() + "/hang", body)); }), "");
    const auto hung = std::chrono::steady_clock::now() - start;
    // Set back before the checks that follow, as the limits apply to every WebTransfer and not
    // just to this one.
    WebTransfer::setTimeLimits(10, 30);
    // The lower bound shows that the transfer did wait for the limit rather than fail at once; the
    // 100 ms below one second allow for timer slack.
    EXPECT_GE(hung, std::chrono::milliseconds(900)) << "the stall limit is one second";
    EXPECT_LT(hung, std::chrono::seconds(10));
    EXPECT_EQ(body, "");
    EXPECT_TRUE(transfer.perform(server.base() + "/after", body));
    EXPECT_EQ(body, "ok /after");
}

// A service may answer anything: a body past TEXT_BODY_MAX, declared or
// not, fails the transfer at once with nothing kept, and one that drips
// bytes fast enough to pass the stall limit ends at the total limit.
TEST_F(WebTransferTest, HugeAndDrippingAnswersEndTheTransfer) {
    using Answer = networktest::HttpStandIn::Answer;
    for (const Answer answer : {Answer::HUGE_DECLARED, Answer::ENDLESS}) {
        SCOPED_TRACE(static_cast<int>(answer));
        server.setAnswer(answer);
        std::string body = "earlier content";
        const auto start = std::chrono::steady_clock::now();
        const std::string warning = logged([&] { EXPECT_FALSE(transfer.perform(server.base() + "/account", body)); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Part of the endless body may have arrived before the bound was hit, and that part must
        // be gone too.
        EXPECT_EQ(body, "");
        EXPECT_NE(warning.find(server.base() + "/account"), std::string::npos) << warning;
    }
    server.setAnswer(Answer::DRIP);
    // The stall limit of one second stays below the total limit of two, so the time taken tells
    // which one ended the transfer: at least 1.9 seconds rules out the stall limit.
    WebTransfer::setTimeLimits(2, 1, 2);
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(logged([&] { EXPECT_FALSE(transfer.perform(server.base() + "/account", body)); }), "");
    const auto dripped = std::chrono::steady_clock::now() - start;
    WebTransfer::setTimeLimits(10, 30);
    EXPECT_GE(dripped, std::chrono::milliseconds(1900)) << "the total limit is two seconds";
    EXPECT_LT(dripped, std::chrono::seconds(10));
    server.setAnswer(Answer::PLAIN);
    EXPECT_TRUE(transfer.perform(server.base() + "/after", body));
    EXPECT_EQ(body, "ok /after");
}

// The stand-in's endless answer ends on its own past FLOOD_MAX bytes: a
// client whose bound failed would take it all and fail its test, not take
// the test machine's memory.
TEST_F(WebTransferTest, TheStandInsEndlessAnswerIsBounded) {
    server.setAnswer(networktest::HttpStandIn::Answer::ENDLESS);
    // Reads the socket directly, because WebTransfer would stop at its own bound long before the
    // server's.
    networktest::RawPeer reader;
    ASSERT_TRUE(reader.connect(server.port()));
    reader.write("GET /account HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::size_t total = 0;
    for (;;) {
        const std::size_t chunk = 4u << 20;
        const std::size_t got = reader.read(chunk, std::chrono::seconds(10)).size();
        total += got;
        // A read shorter than the 4 MiB asked for means that the answer has ended or paused for
        // ten seconds. The second condition stops the loop if the server's bound fails.
        if (got < chunk || total > 2 * networktest::HttpStandIn::FLOOD_MAX) {
            break;
        }
    }
    EXPECT_GE(total, networktest::HttpStandIn::FLOOD_MAX);
    // The 1024 bytes leave room for the response's header lines, which are counted in the total.
    EXPECT_LT(total, networktest::HttpStandIn::FLOOD_MAX + 1024);
}

// A cancelled handle ends its running transfer within about a second, and
// refuses the later ones at once.
TEST_F(WebTransferTest, ACancelledTransferEndsAtItsNextProgressReport) {
    server.setAnswer(networktest::HttpStandIn::Answer::DRIP);
    std::string body;
    std::thread canceller([&] {
        // perform blocks this test's thread, so another one cancels, and it waits for the request
        // to reach the server so that a running transfer is hit.
        networktest::waitUntil([&] { return !server.targets().empty(); });
        transfer.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(transfer.perform(server.base() + "/account", body));
    // A std::thread that is still joinable when destroyed ends the program, so the join comes
    // before anything else can leave the test.
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The server would now answer at once, so a failure can come only from the earlier cancel.
    server.setAnswer(networktest::HttpStandIn::Answer::PLAIN);
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(transfer.perform(server.base() + "/after", body));
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(1));
    // One target in all: the refused transfer sent no request.
    EXPECT_EQ(server.targets().size(), 1u);
}

} // namespace
