#pragma once

#include <boost/asio/io_context.hpp>

namespace orvek::core {

// Runs the handlers of an I/O context on the calling thread until the context
// is stopped or has no more work. A handler that throws is logged as a warning
// and the run goes on with the next handler: no handler's exception ends the
// thread, and with it the program.
class IOContextRunner {
public:
    IOContextRunner() = delete;

    static void run(boost::asio::io_context& context);
};

} // namespace orvek::core
