/*
 * Gives particles an x and y scale by linear blending between neighbouring keys of one table over
 * their life. The setters store their part and rebuild that table, so affect only reads it.
 */
#include "engine/Scene/ScaleAffector.h"

#include <cmath>

namespace orvek::scene {

ScaleAffector::ScaleAffector() : endScale(1.0f, 1.0f, 0.0f, 1.0f), startScale(1.0f, 1.0f, 0.0f, 1.0f) {}

void ScaleAffector::affect(std::vector<Particle>& particles, unsigned int) {
    if (scales.empty()) {
        return;
    }
    for (Particle& particle : particles) {
        // The end of the life counts as its start.
        const float t = std::fmod(particle.getLifeFraction(), 1.0f);
        std::size_t i = 0;
        float g = 0.0f;
        // The blend needs an i of at least 1. With a = 1, b = 3 and g = 0.25 the scale is 0.75 * 1
        // + 0.25 * 3 = 1.5.
        if (findSegment(scales, t, i, g)) {
            const orvek::core::Vector& a = scales[i - 1].second;
            const orvek::core::Vector& b = scales[i].second;
            particle.setScale(orvek::core::Vector((1.0f - g) * a.getX() + g * b.getX(), (1.0f - g) * a.getY() + g * b.getY()));
        }
    }
}

void ScaleAffector::setStartScale(const orvek::core::Vector& scale) {
    startScale = scale;
    compileScales();
}

void ScaleAffector::setEndScale(const orvek::core::Vector& scale) {
    endScale = scale;
    compileScales();
}

void ScaleAffector::addIntermediateScale(const orvek::core::Vector& scale, float position) {
    // A refused key leaves the table as it was, even empty.
    if (insert(intermediateScales, position, scale)) {
        compileScales();
    }
}

void ScaleAffector::compileScales() {
    scales = compile(startScale, intermediateScales, endScale);
}

} // namespace orvek::scene
