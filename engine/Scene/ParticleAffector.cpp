/*
 * Builds and searches tables of keyed values from which affectors can interpolate. Positions
 * accepted by insert lie inside 0 to 1 and stay sorted, which lets compile simply put the end keys
 * around them and findSegment scan neighbouring pairs.
 */
#include "engine/Scene/ParticleAffector.h"

#include <algorithm>
#include <tuple>

namespace orvek::scene {

ParticleAffector::KeyTable ParticleAffector::compile(const orvek::core::Vector& start, const KeyTable& intermediates,
                                                     const orvek::core::Vector& end) {
    KeyTable table;
    table.reserve(intermediates.size() + 2);
    table.emplace_back(0.0f, start);
    table.insert(table.end(), intermediates.begin(), intermediates.end());
    table.emplace_back(1.0f, end);
    return table;
}

bool ParticleAffector::insert(KeyTable& intermediates, float position, const orvek::core::Vector& value) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(position > 0.0f && position < 1.0f)) {
        return false;
    }
    intermediates.emplace_back(position, value);
    std::stable_sort(intermediates.begin(), intermediates.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(a.first, a.second.getX(), a.second.getY(), a.second.getZ()) <
               std::make_tuple(b.first, b.second.getX(), b.second.getY(), b.second.getZ());
    });
    return true;
}

bool ParticleAffector::findSegment(const KeyTable& table, float t, std::size_t& index, float& weight) {
    for (std::size_t i = 1; i < table.size(); ++i) {
        const float low = table[i - 1].first;
        const float high = table[i].first;
        // Keys 0, 0.5 and 1 with t = 0.75 give index 2 and weight 0.5. Two equal keys form an
        // empty segment that never matches, so the division never sees a zero width. A t of
        // exactly 1 matches nothing and leaves index and weight untouched.
        if (low <= t && t < high) {
            index = i;
            weight = (t - low) / (high - low);
            return true;
        }
    }
    return false;
}

} // namespace orvek::scene
