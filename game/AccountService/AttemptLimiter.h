#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

namespace tarsune::accountservice {

// Counts the tries of one kind (failed log-ins, new accounts) per key (a
// host, an account at a host) and tells how long a key has to wait before
// its next try is taken. The first `free` tries within the window are taken
// at once; after them each further try waits for a delay after the last one
// that doubles from `firstDelay` up to `longestDelay`; once `most` tries lie
// within the window no try is taken until the oldest leaves it. A key whose
// last try left the window is forgotten, so the table holds only the keys
// of the last window. Not thread-safe: its owner locks.
class AttemptLimiter {
public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        std::size_t free = 3;
        std::chrono::seconds firstDelay{1};
        std::chrono::seconds longestDelay{120};
        std::size_t most = 30;
        std::chrono::seconds window{3600};
    };

    explicit AttemptLimiter(const Policy& policy);

    // Zero when a try of the key is taken now, else how long it waits.
    Clock::duration wait(const std::string& key, Clock::time_point now);
    // Counts a try of the key at now.
    void count(const std::string& key, Clock::time_point now);
    // Forgets the key's tries (a log-in that succeeded).
    void clear(const std::string& key);
    // The tries of the key within the window.
    std::size_t getCount(const std::string& key, Clock::time_point now);
    // How many keys the table holds.
    std::size_t size() const { return tries.size(); }

    const Policy& getPolicy() const { return policy; }

private:
    void forget(std::deque<Clock::time_point>& times, Clock::time_point now) const;
    void prune(Clock::time_point now);

    Policy policy;
    std::unordered_map<std::string, std::deque<Clock::time_point>> tries;
    // The table is swept of forgotten keys once it has grown past this.
    std::size_t sweepAt = 1024;
};

} // namespace tarsune::accountservice
