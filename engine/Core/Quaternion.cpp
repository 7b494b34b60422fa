#include "engine/Core/Quaternion.h"

#include "engine/Core/Matrix.h"

#include <cmath>

namespace orvek::core {

Quaternion::Quaternion(const Matrix& m) : components{0.0f, 0.0f, 0.0f, 1.0f} {
    const float trace = m.getEntry(0, 0) + m.getEntry(1, 1) + m.getEntry(2, 2);
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        components[3] = s / 2.0f;
        const float f = 0.5f / s;
        components[0] = (m.getEntry(2, 1) - m.getEntry(1, 2)) * f;
        components[1] = (m.getEntry(0, 2) - m.getEntry(2, 0)) * f;
        components[2] = (m.getEntry(1, 0) - m.getEntry(0, 1)) * f;
        return;
    }

    // The axis with the largest diagonal entry carries the largest component;
    // ties keep the lower axis.
    static const unsigned int next[3] = {1, 2, 0};
    unsigned int i = m.getEntry(1, 1) > m.getEntry(0, 0) ? 1 : 0;
    if (m.getEntry(2, 2) > m.getEntry(i, i)) {
        i = 2;
    }
    const unsigned int j = next[i];
    const unsigned int k = next[j];

    const float s = std::sqrt(m.getEntry(i, i) - m.getEntry(j, j) - m.getEntry(k, k) + 1.0f);
    components[i] = s / 2.0f;
    const float f = 0.5f / s;
    components[3] = (m.getEntry(k, j) - m.getEntry(j, k)) * f;
    components[j] = (m.getEntry(j, i) + m.getEntry(i, j)) * f;
    components[k] = (m.getEntry(k, i) + m.getEntry(i, k)) * f;
}

// The same attributes and defaults as a vector's.
Quaternion::Quaternion(const boost::property_tree::ptree& element) {
    const Vector attributes(element);
    for (int i = 0; i < 4; ++i) {
        components[i] = attributes[i];
    }
}

} // namespace orvek::core
