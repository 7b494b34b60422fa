/*
 * Pins down, by tables of address texts, how addresses are grouped into hosts and which ones count
 * as this computer. Both functions take plain text, so malformed and empty input has rows too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Network/HostGroup.h"

namespace {

using orvek::network::HostGroup;

TEST(HostGroupTest, AnIPv4AddressIsAHostAndAnIPv6AddressGoesByItsNetwork) {
    struct Case {
        const char* address;
        const char* host;
    };
    // An IPv4 address mapped into IPv6 must group with its plain form. Other IPv6 addresses keep
    // their first 64 bits, so ...:2:aaaa:bbbb:cccc:1 and ...:2::9 share a host. Text that is no
    // address comes back unchanged.
    for (const Case& c : {
             Case{"127.0.0.2", "127.0.0.2"},
             Case{"203.0.113.9", "203.0.113.9"},
             Case{"::ffff:203.0.113.9", "203.0.113.9"},
             Case{"2001:db8:1:2:aaaa:bbbb:cccc:1", "2001:db8:1:2::/64"},
             Case{"2001:db8:1:2::9", "2001:db8:1:2::/64"},
             Case{"2001:db8:1:3::1", "2001:db8:1:3::/64"},
             Case{"::1", "::/64"},
             Case{"no address", "no address"},
             Case{"", ""},
         }) {
        EXPECT_EQ(HostGroup::of(c.address), c.host) << c.address;
    }
}

// This computer is its own loopback address in any spelling; the rest of
// 127.0.0.0/8 stands for other hosts, as the tests' peers use it.
TEST(HostGroupTest, ThisComputerIsItsOwnLoopbackAddressAlone) {
    struct Case {
        const char* address;
        bool thisComputer;
    };
    // The name localhost is not resolved and counts as no match.
    for (const Case& c : {
             Case{"127.0.0.1", true},
             Case{"::1", true},
             Case{"::ffff:127.0.0.1", true},
             Case{"127.0.0.2", false},
             Case{"127.1.0.1", false},
             Case{"::ffff:127.0.0.2", false},
             Case{"203.0.113.9", false},
             Case{"::2", false},
             Case{"localhost", false},
             Case{"", false},
         }) {
        EXPECT_EQ(HostGroup::isThisComputer(c.address), c.thisComputer) << c.address;
    }
}

} // namespace
