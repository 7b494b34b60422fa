/*
 * Keeps a decaying score per host and uses it to pick the connection to drop. Each score is stored
 * with the time it was written, and readers scale it to their own time, so nothing has to run in
 * between. There is no lock here: callers on several threads must serialize their calls.
 */
#include "engine/Network/TCP/HostShares.h"

#include <algorithm>
#include <cmath>

namespace orvek::network::tcp {

// A score of 4 written 20000 ms ago reads as 4 * 2^-2 = 1. A time before the stored one counts as
// none elapsed, so the unsigned subtraction cannot wrap.
double HostShares::decayed(const Score& score, std::uint64_t now) {
    const double elapsed = now > score.at ? static_cast<double>(now - score.at) : 0.0;
    return score.value * std::exp2(-elapsed / HALF_LIFE_MILLISECONDS);
}

void HostShares::arrive(const std::string& host, std::uint64_t now) {
    if (scores.size() >= HOSTS_MAX && scores.count(host) == 0) {
        auto quietest = scores.begin();
        for (auto it = scores.begin(); it != scores.end(); ++it) {
            if (decayed(it->second, now) < decayed(quietest->second, now)) {
                quietest = it;
            }
        }
        scores.erase(quietest);
    }
    Score& score = scores[host];
    score.value = decayed(score, now) + 1.0;
    score.at = now;
}

void HostShares::asked(const std::string& host, std::uint64_t calledAt, std::uint64_t now) {
    const auto found = scores.find(host);
    if (found == scores.end()) {
        return;
    }
    const double elapsed = now > calledAt ? static_cast<double>(now - calledAt) : 0.0;
    Score& score = found->second;
    // Takes off what is left of that one call: made at 0 and asked at 10000, a lone call has
    // decayed to 0.5 and loses 0.5. The floor matters when the host's entry was erased and begun
    // anew since.
    score.value = std::max(0.0, decayed(score, now) - std::exp2(-elapsed / HALF_LIFE_MILLISECONDS));
    score.at = now;
}

double HostShares::getScore(const std::string& host, std::uint64_t now) const {
    const auto found = scores.find(host);
    return found == scores.end() ? 0.0 : decayed(found->second, now);
}

int HostShares::choose(const std::vector<Holder>& holders, std::uint64_t now) const {
    std::map<std::string, unsigned int> held;
    for (const Holder& holder : holders) {
        ++held[holder.host];
    }
    int chosen = -1;
    unsigned int chosenHeld = 0;
    double chosenScore = 0.0;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const Holder& holder = holders[i];
        const unsigned int count = held[holder.host];
        // What counts is how often the host called again: one call, a
        // moment or a while ago, weighs nothing.
        const double score = std::max(0.0, getScore(holder.host, now) - 1.0);
        // The first test also keeps holders[chosen] from being read at -1.
        const bool better =
            chosen < 0 || count > chosenHeld ||
            (count == chosenHeld &&
             (score > chosenScore || (score == chosenScore && holder.serial < holders[chosen].serial)));
        if (better) {
            chosen = static_cast<int>(i);
            chosenHeld = count;
            chosenScore = score;
        }
    }
    return chosen;
}

} // namespace orvek::network::tcp
