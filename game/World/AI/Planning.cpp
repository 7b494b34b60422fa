/*
 * Scores the allowed pairs first, sorts them, then hands out assignments in one walk. It is greedy
 * and does not seek the best total: if candidate 0 scores -5 and -3 on two targets and candidate 1
 * scores -4 and -1, single-place targets yield -5 and -1, though -3 and -4 would sum lower.
 */
#include "game/World/AI/Planning.h"

#include <algorithm>
#include <tuple>

namespace tarsune::world::ai {

namespace {

struct Entry {
    double score;
    std::size_t candidate;
    std::size_t target;
};

} // namespace

void assignGreedily(std::size_t candidates, std::size_t targets,
                    const std::function<bool(std::size_t)>& isCandidate,
                    const std::function<double(std::size_t, std::size_t)>& evaluate,
                    const std::function<bool(std::size_t, std::size_t, double)>& execute) {
    if (candidates == 0 || targets == 0) {
        return;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < candidates; ++i) {
        // An empty function admits every candidate.
        if (isCandidate && !isCandidate(i)) {
            continue;
        }
        for (std::size_t j = 0; j < targets; ++j) {
            const double score = evaluate(i, j);
            // A NaN score compares false and is never wanted.
            if (score < 0.0) {
                entries.push_back({score, i, j});
            }
        }
    }
    // Indexes break equal scores, so the result is the same on each run. NaN was filtered out
    // above; it would break the ordering std::sort relies on.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.score, a.candidate, a.target) < std::tie(b.score, b.candidate, b.target);
    });
    std::vector<bool> assigned(candidates, false);
    std::vector<bool> full(targets, false);
    for (const Entry& entry : entries) {
        if (assigned[entry.candidate] || full[entry.target]) {
            continue;
        }
        assigned[entry.candidate] = true;
        // A full target only blocks later entries; its earlier candidates keep their assignment.
        full[entry.target] = execute(entry.candidate, entry.target, entry.score);
    }
}

} // namespace tarsune::world::ai
