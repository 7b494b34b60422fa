/*
 * Looks host names up synchronously on an I/O service of its own, so that a caller needs neither a
 * TCP object nor its resolver mutex.
 */
#include "engine/Network/TCP/Utilities.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

namespace orvek::network::tcp {

namespace {

// Hosts the blocking look-ups only; no thread runs it.
boost::asio::io_context& lookupService() {
    // Made by the first call; the language makes this initialization safe across threads.
    static boost::asio::io_context service;
    return service;
}

} // namespace

std::string Utilities::resolve(const std::string& host, unsigned short port) {
    // Each call has its own resolver, so concurrent calls share only the service.
    boost::asio::ip::tcp::resolver resolver(lookupService());
    boost::system::error_code error;
    const auto results = resolver.resolve(boost::asio::ip::tcp::v4(), host, core::toString(port),
                                          boost::asio::ip::resolver_base::flags(), error);
    if (error) {
        ORVEK_THROW("resolve: " + error.message());
    }
    // An empty result has no first entry to read, so it is reported as host not found.
    if (results.empty()) {
        ORVEK_THROW("resolve: " + boost::system::error_code(boost::asio::error::host_not_found).message());
    }
    const std::string text = results.begin()->endpoint().address().to_string(error);
    if (error) {
        ORVEK_THROW("resolve: " + error.message());
    }
    return text;
}

} // namespace orvek::network::tcp
