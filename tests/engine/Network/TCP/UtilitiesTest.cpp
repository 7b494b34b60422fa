/*
 * Checks that resolving a host gives numeric IPv4 text or throws the engine's own exception, and
 * pins the ping timing and the smallest allowed frame limit.
 */
#include "engine/Network/TCP/Utilities.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::network::tcp::Utilities;

TEST(Utilities, ResolvesLocalNamesAndNumericAddressesToNumericIPv4) {
    struct Case {
        std::string host;
        unsigned short port;
        std::string address;
    };
    // The port must not affect the address, so both ends of its range, 0 and 65535, appear.
    for (const Case& c : {Case{"localhost", 6120, "127.0.0.1"}, Case{"localhost", 0, "127.0.0.1"},
                          Case{"", 80, "127.0.0.1"}, Case{"127.0.0.1", 1, "127.0.0.1"},
                          Case{"127.1.2.3", 65535, "127.1.2.3"}}) {
        EXPECT_EQ(Utilities::resolve(c.host, c.port), c.address) << '"' << c.host << "\" " << c.port;
    }
}

TEST(Utilities, IPv6AndMalformedHostsThrowTheResolveError) {
    for (const std::string host : {"::1", "127.0.0.1:80", "no such host.invalid"}) {
        try {
            Utilities::resolve(host, 80);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << host << " resolved";
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(": Error: resolve: "), std::string::npos) << error.what();
        }
    }
}

TEST(Utilities, KeepAliveConstantsAreTheProtocolValues) {
    EXPECT_EQ(Utilities::PINGINTERVAL, 1000u);
    EXPECT_EQ(Utilities::PINGTIMEOUT, 20000u);
    // A lower bound, unlike the exact values above: the limit may grow but not fall below 16 MiB.
    EXPECT_GE(Utilities::MAXFRAMESIZE, 16u * 1024 * 1024);
}

} // namespace
