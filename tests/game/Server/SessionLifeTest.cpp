// How long a client's own game server lives without a seated player.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Process.h"
#include "game/Server/Session.h"
#include "tests/game/Server/SessionTesting.h"

namespace {

using tarsune::server::Session;

// Feeds a session elapsed time through update instead of waiting, then checks isFinished under
// different join limits, client processes and seated players. Each case starts its own session
// from the options built by hosting.
class SessionLifeTest : public tarsune::testing::SessionTest {
protected:
    static Session::Options hosting(unsigned int firstJoinTimeMax, int clientProcess = 0) {
        Session::Options options;
        options.dedicated = false;
        options.firstJoinTimeMax = firstJoinTimeMax;
        options.clientProcess = clientProcess;
        return options;
    }
};

TEST_F(SessionLifeTest, AServerThatNoPlayerJoinsInTimeEnds) {
    startSession(hosting(1000));
    // 999 stays under the limit of 1000; the next 2 bring the total to 1001, just past it.
    session->update(999);
    EXPECT_FALSE(session->isFinished());
    session->update(2);
    EXPECT_TRUE(session->isFinished());
    // Renews the fixture by hand so the next case starts afresh; the last SetUp pairs with the
    // framework's own TearDown.
    TearDown();
    SetUp();

    // A dedicated server waits for its players as long as it runs.
    Session::Options dedicated = hosting(1000);
    dedicated.dedicated = true;
    startSession(dedicated);
    session->update(1000000);
    EXPECT_FALSE(session->isFinished());
    TearDown();
    SetUp();

    // A player that came in time stops the clock.
    startSession(hosting(1000));
    join("Ana", 0);
    session->update(5000);
    EXPECT_FALSE(session->isFinished());
}

TEST_F(SessionLifeTest, AServerWhoseClientProcessIsGoneEndsUnlessAPlayerIsSeated) {
    for (const bool seated : {false, true}) {
        SCOPED_TRACE(seated);
        orvek::core::Process::Context context;
        context.stdOut = orvek::core::Process::Context::STREAM_NONE;
        // A real child process supplies an ID that is running at first and gone after terminate.
        orvek::core::Process client(std::vector<std::string>{"/bin/sleep", "120"}, context);
        startSession(hosting(Session::FIRST_JOIN_TIME_MAX, client.getID()));
        if (seated) {
            join("Ana", 0);
        }
        // With the client still alive, a full check interval must not end the session, so the
        // later result depends on its termination.
        session->update(Session::CLIENT_CHECK_INTERVAL);
        EXPECT_FALSE(session->isFinished());
        client.terminate(true);
        session->update(Session::CLIENT_CHECK_INTERVAL);
        EXPECT_EQ(session->isFinished(), !seated);
        TearDown();
        SetUp();
    }
}

} // namespace
