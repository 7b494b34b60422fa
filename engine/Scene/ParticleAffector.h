#pragma once

#include <utility>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Scene/Particle.h"

namespace orvek::scene {

// Changes the living particles of a system on every update, after they were
// aged and moved.
class ParticleAffector {
public:
    // (key from 0 to 1, value) pairs in ascending key order.
    using KeyTable = std::vector<std::pair<float, orvek::core::Vector>>;

    virtual ~ParticleAffector() = default;
    virtual void affect(std::vector<Particle>& particles, unsigned int elapsed) = 0;

protected:
    // (0, start), the intermediates, (1, end).
    static KeyTable compile(const orvek::core::Vector& start, const KeyTable& intermediates,
                            const orvek::core::Vector& end);
    // Adds a (position, value) pair when the position is strictly between 0 and
    // 1, keeping the list sorted by position, then by the value's x, y and z.
    static bool insert(KeyTable& intermediates, float position, const orvek::core::Vector& value);
    // The first i from 1 with key[i - 1] <= t < key[i], and where t lies between
    // the two (0 to 1); false when no segment holds t.
    static bool findSegment(const KeyTable& table, float t, std::size_t& index, float& weight);
};

} // namespace orvek::scene
