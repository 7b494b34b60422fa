#include "game/AccountService/AttemptLimiter.h"

#include <algorithm>

namespace tarsune::accountservice {

AttemptLimiter::AttemptLimiter(const Policy& policy) : policy(policy) {
    this->policy.most = std::max<std::size_t>(this->policy.most, 1);
}

void AttemptLimiter::forget(std::deque<Clock::time_point>& times, Clock::time_point now) const {
    while (!times.empty() && now - times.front() >= policy.window) {
        times.pop_front();
    }
}

AttemptLimiter::Clock::duration AttemptLimiter::wait(const std::string& key, Clock::time_point now) {
    const auto found = tries.find(key);
    if (found == tries.end()) {
        return Clock::duration::zero();
    }
    std::deque<Clock::time_point>& times = found->second;
    forget(times, now);
    if (times.empty()) {
        tries.erase(found);
        return Clock::duration::zero();
    }
    if (times.size() >= policy.most) {
        return times.front() + policy.window - now;
    }
    if (times.size() <= policy.free) {
        return Clock::duration::zero();
    }
    // 1, 2, 4 ... times the first delay for the tries past the free ones.
    const std::size_t past = times.size() - policy.free - 1;
    Clock::duration delay = policy.longestDelay;
    if (past < 31) {
        delay = std::min<Clock::duration>(policy.firstDelay * (std::int64_t{1} << past), policy.longestDelay);
    }
    const Clock::time_point next = times.back() + delay;
    return next > now ? next - now : Clock::duration::zero();
}

void AttemptLimiter::count(const std::string& key, Clock::time_point now) {
    if (tries.size() >= sweepAt) {
        prune(now);
    }
    std::deque<Clock::time_point>& times = tries[key];
    forget(times, now);
    times.push_back(now);
    // Only the newest `most` matter.
    while (times.size() > policy.most) {
        times.pop_front();
    }
}

void AttemptLimiter::clear(const std::string& key) { tries.erase(key); }

std::size_t AttemptLimiter::getCount(const std::string& key, Clock::time_point now) {
    const auto found = tries.find(key);
    if (found == tries.end()) {
        return 0;
    }
    forget(found->second, now);
    return found->second.size();
}

void AttemptLimiter::prune(Clock::time_point now) {
    for (auto entry = tries.begin(); entry != tries.end();) {
        forget(entry->second, now);
        entry = entry->second.empty() ? tries.erase(entry) : std::next(entry);
    }
    sweepAt = std::max<std::size_t>(1024, tries.size() * 2);
}

} // namespace tarsune::accountservice
