// The account service's client: reply codes read from bodies, requests whose
// values reach the service encoded once, and base URLs that may carry a
// password.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Network/Network.h"
#include "engine/Network/WebCommunicator.h"
#include "engine/Network/WebResponse.h"
#include "game/Network/Online.h"
#include "tests/engine/Network/HttpStandIn.h"
#include "tests/engine/Network/NetworkTestSupport.h"

namespace {

using orvek::network::WebResponse;
using tarsune::network::Online;

// A code counts only when digits, after an optional minus sign, open the body and are followed by
// a space or the body's end. So "7 The name is taken." gives 7, while "12abc" and "0\n" give -1,
// the value that stands for no code.
TEST(OnlineResponse, TheCodeIsTheBodysFirstWordWhenTheTransferSucceeded) {
    struct Case {
        std::string body;
        bool success;
        int code;
    };
    // Both ends of the int range are codes; 2147483648, one past the upper end, gives -1 and not a
    // wrapped number.
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"0 Welcome back", true, 0},
        {"0\n", true, -1},
        {"", true, -1},
        {"12abc", true, -1},
        {"7 The name is taken.", true, 7},
        {"-3 x", true, -3},
        // A body that begins with a blank has no code, not code 0.
        {" 0", true, -1},
        {" ", true, -1},
        // A failed transfer has no code, whatever its body says.
        {"0", false, -1},
        {"0 ok", false, -1},
        {"99999999999 overflow", true, -1},
        {"2147483647 x", true, 2147483647},
        {"-2147483648 x", true, -2147483648},
        {"2147483648 x", true, -1},
        // Digits only, after at most a minus sign: no other leading white
        // space, no plus sign.
        {"\n0", true, -1},
        {"\t0", true, -1},
        {"\r0 ok", true, -1},
        {"\v0", true, -1},
        {"\f0", true, -1},
        {"+0", true, -1},
        {"+0 ok", true, -1},
        {"-", true, -1},
        {"- 0", true, -1},
        {"--1", true, -1},
        {"0x0", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.body + "\"");
        const Online::Response response(WebResponse(2, c.success, "http://127.0.0.1/x", c.body));
        EXPECT_EQ(response.getValue(), c.code);
        // The comparison is with the request's ID, not with the code, so it holds for failed
        // transfers and for bodies without a code too.
        EXPECT_TRUE(response == 2u);
    }
    // A default response converts to false. The polling loops below rely on this to tell that no
    // answer has come yet.
    const Online::Response empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.getValue(), -1);
}

TEST(OnlineRequest, ValuesAreEncodedOnceAndCannotAddPairs) {
    // The password holds the characters that would otherwise split or end a pair. Encoded once, &
    // becomes %26; a second pass would encode its % again and give %2526.
    EXPECT_EQ(Online::getLoginRequest("Ann_1", "a&b=c+d%e f"),
              "login.php?login=Ann_1&password=a%26b%3dc%2bd%25e%20f");
    // A bare # would begin the URL's fragment, and the email after it would never reach the
    // service.
    EXPECT_EQ(Online::getCreateAccountRequest("Ann", "pw#1", "ann+games&x@mail.example"),
              "register.php?login=Ann&password=pw%231&email=ann%2bgames%26x%40mail.example");
}

TEST(OnlineRequest, OnlyHttpsOrThisComputerMayCarryAPassword) {
    struct Case {
        std::string origin;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://accounts.example.org", true}, {"https://accounts.example.org:8443", true},
        {"http://127.0.0.1", true},             {"http://127.0.0.1:6180", true},
        {"http://localhost:80", true},          {"http://[::1]:6180", true},
        {"http://accounts.example.org", false}, {"http://127.0.0.1.example.org", false},
        {"http://localhost@evil.example", false}, {"ftp://127.0.0.1", false},
        {"http://", false},                     {"https://host/path", false},
        {"127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        EXPECT_EQ(Online::isSafeOrigin(c.origin), c.accepted);
    }
    orvek::network::Network network;
    Online online(network.getWebCommunicator());
    EXPECT_EQ(online.getBasePath(), Online::DEFAULT_BASE_PATH);
    // A refused base URL returns false and leaves the path in use as it was.
    EXPECT_FALSE(online.setBaseURL("http://accounts.example.org"));
    EXPECT_EQ(online.getBasePath(), Online::DEFAULT_BASE_PATH);
    // An accepted origin gets the service's fixed directory appended, which is why it must come
    // without a path of its own.
    EXPECT_TRUE(online.setBaseURL("https://accounts.example.org"));
    EXPECT_EQ(online.getBasePath(), "https://accounts.example.org/PBEM_test/TarsunePC/");
}

TEST(OnlineRequest, RequestsReachTheServiceUnderTheirIDs) {
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
    networktest::HttpStandIn server;
    orvek::network::Network network;
    Online online(network.getWebCommunicator());
    ASSERT_TRUE(online.setBaseURL(server.base()));
    // Both requests are made before any answer is taken; the loop below expects the answers in the
    // same order.
    online.createAccount("Ann", "p&w", "ann@mail.example");
    online.login("Ann", "p w");
    struct Expected {
        unsigned int id;
        std::string target;
    };
    for (const Expected& e :
         {Expected{Online::CREATE_ACCOUNT, "/PBEM_test/TarsunePC/register.php?login=Ann&password=p%26w&email=ann%40mail.example"},
          Expected{Online::LOGIN, "/PBEM_test/TarsunePC/login.php?login=Ann&password=p%20w"}}) {
        Online::Response response;
        networktest::waitUntil([&] {
            network.resetRunTime();
            response = online.getResponse();
            return static_cast<bool>(response);
        });
        EXPECT_TRUE(response == e.id);
        // The stand-in answers "ok " and the target it got: no code.
        EXPECT_EQ(response.getBody(), "ok " + e.target);
        EXPECT_EQ(response.getValue(), -1);
    }
    // One more round after both answers must yield an empty response: each request is answered
    // once.
    network.resetRunTime();
    EXPECT_FALSE(online.getResponse());
}

// A hostile account service: an answer of gigabytes is no answer, and a
// service that drips its answer holds nobody who leaves.
TEST(OnlineRequest, AHugeAnswerFailsAndADrippingOneDoesNotHoldTheQuit) {
    using Answer = networktest::HttpStandIn::Answer;
    networktest::ClockGuard clock;
    networktest::QuietLog quiet;
    networktest::HttpStandIn server;
    {
        orvek::network::Network network;
        Online online(network.getWebCommunicator());
        ASSERT_TRUE(online.setBaseURL(server.base()));
        for (const Answer answer : {Answer::HUGE_DECLARED, Answer::ENDLESS}) {
            SCOPED_TRACE(static_cast<int>(answer));
            // The kind of answer is set before the request goes out, so that the login meets it.
            server.setAnswer(answer);
            online.login("Ann", "p w");
            Online::Response response;
            ASSERT_TRUE(networktest::waitUntil([&] {
                network.resetRunTime();
                response = online.getResponse();
                return static_cast<bool>(response);
            }));
            EXPECT_TRUE(response == Online::LOGIN);
            // A refused answer still arrives as a response with its request's ID, but without
            // success, body or code. Were it dropped, the wait above would run out.
            EXPECT_FALSE(response.isSuccess());
            EXPECT_TRUE(response.getBody().empty());
            EXPECT_EQ(response.getValue(), -1);
            EXPECT_TRUE(response.isTooLarge()) << "the service answered; its answer was refused";
        }
    }
    server.setAnswer(Answer::DRIP);
    // Declared outside the block because the time is read after the block has ended.
    std::chrono::steady_clock::time_point start;
    {
        orvek::network::Network network;
        Online online(network.getWebCommunicator());
        ASSERT_TRUE(online.setBaseURL(server.base()));
        online.login("Ann", "p w");
        // The two logins above have left two targets, so the third is this one. Waiting for it
        // makes sure that the transfer is under way when the network is torn down.
        ASSERT_TRUE(networktest::waitUntil([&] { return server.targets().size() == 3; }));
        // Taken as the block's last statement: what is measured is the destruction of online and
        // then of network, with the answer still dripping.
        start = std::chrono::steady_clock::now();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

} // namespace
