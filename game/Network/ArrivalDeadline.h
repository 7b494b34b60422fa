#pragma once

#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace tarsune::network {

// The time a server program gives a connection to introduce itself, applied
// to connections the program has not been told of yet: a caller whose first
// frames hold its arrival back (an open batch does) is held to the same
// limit, counted from the first pass that saw it among the TCP server's
// connections. Times are millisecond ticks; differences are taken modulo 2^32.
class ArrivalDeadline {
public:
    explicit ArrivalDeadline(unsigned int limit) : limit(limit) {}

    // One pass over the TCP server's active connections: those the program
    // does not know and that were first seen more than the limit ago. They
    // are forgotten here; the caller closes them.
    std::vector<unsigned int> pass(const std::set<unsigned int>& active, const std::function<bool(unsigned int)>& known,
                                   unsigned int now) {
        for (auto it = firstSeen.begin(); it != firstSeen.end();) {
            it = active.count(it->first) == 0 || known(it->first) ? firstSeen.erase(it) : std::next(it);
        }
        std::vector<unsigned int> late;
        for (const unsigned int connection : active) {
            if (known(connection)) {
                continue;
            }
            const auto [seen, added] = firstSeen.emplace(connection, now);
            if (!added && now - seen->second > limit) {
                late.push_back(connection);
                firstSeen.erase(seen);
            }
        }
        return late;
    }

    // The connection went: its ID, when used again, starts afresh.
    void forget(unsigned int connection) { firstSeen.erase(connection); }

private:
    unsigned int limit;
    std::map<unsigned int, unsigned int> firstSeen;
};

} // namespace tarsune::network
