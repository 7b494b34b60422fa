/*
 * Checks that IOContextRunner::run() keeps working through a boost::asio context when handlers
 * throw, and returns once the work is done or the context is stopped. The handlers are posted
 * before the run and executed by one thread, so their order is fixed.
 */
#include "engine/Core/IOContextRunner.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Logger.h"

using orvek::core::IOContextRunner;

// One handler throws a std::exception and another an int, so both kinds have to be caught. The int
// comes last, which is why the final logged message must speak of an unknown exception.
TEST(IOContextRunner, AHandlerThatThrowsIsLoggedAndTheRunGoesOnWithTheNext) {
    boost::asio::io_context context;
    std::vector<int> ran;
    boost::asio::post(context, [&] { ran.push_back(1); });
    boost::asio::post(context, [] { throw std::runtime_error("no hash"); });
    boost::asio::post(context, [&] { ran.push_back(2); });
    boost::asio::post(context, [] { throw 7; });
    boost::asio::post(context, [&] {
        ran.push_back(3);
        // A handler posted by a handler still runs.
        boost::asio::post(context, [&] { ran.push_back(4); });
    });
    // The logger is shared by the whole program, so its setting is saved here and restored after
    // the run.
    const bool warnings = orvek::core::logger.isPrintWarnings();
    orvek::core::logger.setPrintWarnings(false);
    std::string logged;
    // On a thread of its own, as a service's worker runs it: an exception
    // that left the run would end the program there.
    std::thread worker([&] {
        IOContextRunner::run(context);
        logged = orvek::core::logger.getLastMessage();
    });
    worker.join();
    orvek::core::logger.setPrintWarnings(warnings);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(context.stopped()) << "the run ends when the work does";
    EXPECT_NE(logged.find("unknown exception"), std::string::npos) << logged;
}

TEST(IOContextRunner, AStoppedContextEndsTheRun) {
    boost::asio::io_context context;
    bool after = false;
    // Stops the context and then throws, so going on after the exception must not restart it; the
    // second handler stays unrun.
    boost::asio::post(context, [&] {
        context.stop();
        throw std::runtime_error("after the stop");
    });
    boost::asio::post(context, [&] { after = true; });
    const bool warnings = orvek::core::logger.isPrintWarnings();
    orvek::core::logger.setPrintWarnings(false);
    IOContextRunner::run(context);
    orvek::core::logger.setPrintWarnings(warnings);
    EXPECT_FALSE(after);
}
