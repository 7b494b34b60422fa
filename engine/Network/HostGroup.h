#pragma once

#include <string>

namespace orvek::network {

// The host that a remote address stands for wherever a server shares out
// its room or holds callers to a rate: an IPv4 address is one host, and so
// is one mapped into IPv6; an IPv6 address goes by its first 64 bits, the
// network in which a machine numbers its own interface (one machine may
// take as many addresses there as it likes). Text that is no address
// stands for itself.
class HostGroup {
public:
    HostGroup() = delete;

    static std::string of(const std::string& address);
    // Whether the address is this computer's own loopback address
    // (127.0.0.1, ::1, or 127.0.0.1 mapped into IPv6): the players of the
    // computer the server runs on, who share no host's bounds. The other
    // loopback addresses stand for other hosts.
    static bool isThisComputer(const std::string& address);
};

} // namespace orvek::network
