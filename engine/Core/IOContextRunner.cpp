/*
 * Keeps one thread serving an I/O context even when its handlers throw.
 */
#include "engine/Core/IOContextRunner.h"

#include <exception>
#include <string>

#include "engine/Core/Logger.h"

namespace orvek::core {

void IOContextRunner::run(boost::asio::io_context& context) {
    for (;;) {
        try {
            // A throw leaves the context unstopped, so run() may be called again without
            // restart().
            context.run();
            return;
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("A handler failed and was left: ") + error.what());
        } catch (...) {
            ORVEK_WARNING("A handler failed with an unknown exception and was left.");
        }
    }
}

} // namespace orvek::core
