#include "engine/Network/WebCommunicator.h"

#include "engine/Network/Network.h"
#include "engine/Network/NetworkClock.h"
#include "engine/Network/WebRequest.h"
#include "engine/Network/WebTransfer.h"
#include "tests/engine/Network/HttpStandIn.h"
#include "tests/engine/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using orvek::network::NetworkClock;
using orvek::network::WebResponse;
using orvek::network::WebTransfer;

class WebCommunicatorTest : public ::testing::Test {
protected:
    // The next response within the wait limit, restarting the budget as each
    // frame does.
    WebResponse nextResponse() {
        WebResponse response;
        networktest::waitUntil([&] {
            network.resetRunTime();
            response = web().getResponse();
            return static_cast<bool>(response);
        });
        // Still the empty response if the wait ran out, so a caller's ID check then fails.
        return response;
    }
    orvek::network::WebCommunicator& web() { return network.getWebCommunicator(); }

    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
    networktest::HttpStandIn server;
    orvek::network::Network network;
};

TEST_F(WebCommunicatorTest, NothingPerformedGivesTheEmptyResponse) {
    network.resetRunTime();
    const WebResponse response = web().getResponse();
    EXPECT_FALSE(response);
    // The empty response carries the largest unsigned value as its ID, because 0 is an ID a
    // request may use.
    EXPECT_TRUE(response == 4294967295u);
    EXPECT_FALSE(response.isSuccess());
}

TEST_F(WebCommunicatorTest, ResponsesComeInTheOrderOfTheRequestsWithTheirOutcomes) {
    // The space is sent as %20, which shows in both the URL and the echoed body. ID 5 is used
    // twice: IDs need not be unique, and order tells the responses apart.
    web().perform(server.base() + "/a b", 5);
    web().perform(server.base() + "/missing", 3);
    web().perform(orvek::network::WebRequest(server.base() + "/c"), 5);
    struct Expected {
        unsigned int id;
        bool success;
        std::string url;
        std::string body;
    };
    for (const Expected& e : {Expected{5, true, server.base() + "/a%20b", "ok /a%20b"},
                              Expected{3, false, server.base() + "/missing", ""},
                              Expected{5, true, server.base() + "/c", "ok /c"}}) {
        const WebResponse response = nextResponse();
        EXPECT_TRUE(response == e.id);
        EXPECT_EQ(response.isSuccess(), e.success);
        EXPECT_EQ(response.getURL(), e.url);
        EXPECT_EQ(response.getBody(), e.body);
    }
}

TEST_F(WebCommunicatorTest, ASpentBudgetHoldsTheResponsesForALaterFrame) {
    web().perform(server.base() + "/one", 1);
    web().perform(server.base() + "/two", 2);
    // Without a limit nothing is refused.
    network.setMaxRunTime(0);
    NetworkClock::setTicks(1000);
    network.resetRunTime();
    NetworkClock::advance(500ms);
    WebResponse first;
    ASSERT_TRUE(networktest::waitUntil([&] { return static_cast<bool>(first = web().getResponse()); }));
    EXPECT_TRUE(first == 1u);
    // The second is queued shortly after its request reached the server.
    network.setMaxRunTime(16);
    ASSERT_TRUE(networktest::waitUntil([&] { return server.targets().size() == 2; }));
    // Without this pause the refusal below could pass merely because no response had arrived yet.
    std::this_thread::sleep_for(200ms);
    network.resetRunTime();
    // Exactly the limit: 16 of 16 ms spent already counts as no time left.
    NetworkClock::advance(16ms);
    EXPECT_FALSE(web().getResponse()) << "no time left in this frame";
    network.resetRunTime();
    // The refusal must not have consumed the response.
    EXPECT_TRUE(web().getResponse() == 2u) << "a new frame";
}

TEST_F(WebCommunicatorTest, AHungRequestTimesOutAndLaterRequestsStillRun) {
    WebTransfer::setTimeLimits(2, 1);
    orvek::network::Network own;
    own.getWebCommunicator().perform(server.base() + "/hang", 9);
    own.getWebCommunicator().perform(server.base() + "/after", 10);
    std::vector<WebResponse> got;
    networktest::waitUntil(
        [&] {
            own.resetRunTime();
            // An empty response converts to false, so polls that find nothing add nothing to the
            // list.
            if (WebResponse response = own.getWebCommunicator().getResponse()) {
                got.push_back(response);
            }
            return got.size() == 2;
        },
        10s);
    // The limits are static and would carry over into later tests. They are set back before the
    // ASSERT, which leaves the function on failure.
    WebTransfer::setTimeLimits(10, 30);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0] == 9u);
    EXPECT_FALSE(got[0].isSuccess());
    EXPECT_TRUE(got[1] == 10u);
    EXPECT_EQ(got[1].getBody(), "ok /after");
}

TEST_F(WebCommunicatorTest, ClearingDropsQueuedResponses) {
    web().perform(server.base() + "/first", 1);
    ASSERT_TRUE(networktest::waitUntil([&] { return server.targets().size() == 1; }));
    std::this_thread::sleep_for(200ms);
    // The pause above lets the first response reach the queue; one arriving after the clearing
    // would be returned below with ID 1.
    web().clearResponses();
    web().perform(server.base() + "/second", 2);
    EXPECT_TRUE(nextResponse() == 2u);
}

// Quitting must not wait for a service: destruction cancels the running
// transfer, from one that drips a byte every half second (which the stall
// limit never ends) to one that never answers, and drops the waiting ones
// unsent, within two seconds.
TEST_F(WebCommunicatorTest, DestructionCancelsThePendingRequestsWithinTwoSeconds) {
    using Answer = networktest::HttpStandIn::Answer;
    for (const Answer answer : {Answer::DRIP, Answer::SILENT}) {
        SCOPED_TRACE(static_cast<int>(answer));
        networktest::HttpStandIn service;
        service.setAnswer(answer);
        std::chrono::steady_clock::time_point start;
        {
            orvek::network::Network own;
            own.getWebCommunicator().perform(service.base() + "/running", 0);
            // Destruction must meet a transfer under way, not one still waiting to start.
            ASSERT_TRUE(networktest::waitUntil([&] { return service.targets().size() == 1; }));
            for (unsigned int i = 1; i < 4; ++i) {
                own.getWebCommunicator().perform(service.base() + "/pending" + std::to_string(i), i);
            }
            // Taken as the block's last step, so the time measured is that of destroying the
            // Network.
            start = std::chrono::steady_clock::now();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        // Only the running request reached the service: the other three were waiting behind it and
        // were dropped.
        EXPECT_EQ(service.targets(), std::vector<std::string>{"/running"});
    }
}

} // namespace
