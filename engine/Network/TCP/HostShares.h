#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvek::network::tcp {

// Which connection gives its slot up when a full server takes another
// caller. Each host (HostGroup) has a score of its idle calls that halves
// every HALF_LIFE_MILLISECONDS, so that a host that keeps calling again
// without asking for anything stands out from one that called once: a call
// counts as it comes, and stops counting once its caller has asked to be
// taken in (a joiner, a player taking his seat back, however often his
// host called before). Of the connections that may give way, the one to go belongs to the host that holds the most of them; among hosts
// holding as many, to the one that called again more (its score beyond its
// one call; a single call weighs nothing however new); and of that host's
// connections it is the oldest. A caller that sends what it has to say at
// once is therefore not pushed out by a host that keeps its slots filled
// with idle connections, however many addresses that host calls from.
class HostShares {
public:
    static constexpr double HALF_LIFE_MILLISECONDS = 10000.0;
    // Beyond this many hosts the ones that have been quiet longest are let go.
    static constexpr std::size_t HOSTS_MAX = 512;

    // A connection that may give way: its host and its age (a smaller
    // serial is an older connection).
    struct Holder {
        std::string host;
        std::uint64_t serial = 0;
    };

    // A call from the host at the time (milliseconds of any steady clock).
    void arrive(const std::string& host, std::uint64_t now);
    // The caller of the host's call at the time calledAt has asked to be
    // taken in: that call no longer counts.
    void asked(const std::string& host, std::uint64_t calledAt, std::uint64_t now);
    double getScore(const std::string& host, std::uint64_t now) const;

    // The index of the holder that gives way, -1 when there is none.
    int choose(const std::vector<Holder>& holders, std::uint64_t now) const;

private:
    struct Score {
        double value = 0.0;
        std::uint64_t at = 0;
    };
    static double decayed(const Score& score, std::uint64_t now);

    std::map<std::string, Score> scores;
};

} // namespace orvek::network::tcp
