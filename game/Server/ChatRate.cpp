/*
 * Keeps a token bucket for each key: a line costs one token, and time refills the bucket up to its
 * burst. Lines without a token are dropped, with a notice now and then, until too many drops in a
 * row bar the key for a while. Callers pass the time in, and it must come from one clock.
 */
#include "game/Server/ChatRate.h"

#include <algorithm>

#include "game/Server/PlayerNames.h"

namespace tarsune::server {

namespace {

// Beyond this many players kept, the idle ones are let go.
constexpr std::size_t KEPT_MAX = 256;

} // namespace

std::string ChatRate::keyOf(const std::string& address, const std::string& name) {
    return address + '\n' + playernames::folded(name);
}

ChatRate::Verdict ChatRate::take(const std::string& key, unsigned int now, double share) {
    if (players.size() >= KEPT_MAX && players.count(key) == 0) {
        forgetIdle(now);
    }
    const double burst = limits.burst * std::max(1.0, share);
    const double perSecond = limits.perSecond * std::max(1.0, share);
    const auto [found, added] = players.try_emplace(key);
    State& state = found->second;
    if (added) {
        state.tokens = burst;
        state.refilledAt = now;
    }
    // At 2 tokens a second, 500 ms add one. The unsigned difference stays right when the clock
    // wraps.
    state.tokens = std::min(burst, state.tokens + (now - state.refilledAt) * perSecond / 1000.0);
    state.refilledAt = now;
    if (state.tokens >= 1.0) {
        state.tokens -= 1.0;
        state.dropped = 0;
        return Verdict::SEND;
    }
    // Counts the drops since the last line sent, as each sent line resets it.
    if (++state.dropped >= limits.dropsMax) {
        state.dropped = 0;
        state.barred = true;
        state.barredAt = now;
        return Verdict::CLOSE;
    }
    if (state.told && now - state.toldAt < NOTICE_MILLISECONDS) {
        return Verdict::DROP;
    }
    state.told = true;
    state.toldAt = now;
    return Verdict::DROP_AND_TELL;
}

bool ChatRate::isBarred(const std::string& key, unsigned int now) const {
    const auto found = players.find(key);
    return found != players.end() && found->second.barred && now - found->second.barredAt < BAR_MILLISECONDS;
}

void ChatRate::forgetIdle(unsigned int now) {
    for (auto it = players.begin(); it != players.end();) {
        const State& state = it->second;
        // A full bucket equals a new one, so forgetting it gives nothing away; a barred key stays,
        // or its bar would be lifted early.
        const bool whole = state.tokens + (now - state.refilledAt) * limits.perSecond / 1000.0 >= limits.burst;
        const bool barred = state.barred && now - state.barredAt < BAR_MILLISECONDS;
        it = whole && !barred ? players.erase(it) : std::next(it);
    }
}

} // namespace tarsune::server
