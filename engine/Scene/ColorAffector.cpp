/*
 * Recolours particles from a compiled table of position and colour pairs. The setters change the
 * source colours and then rebuild that table through compileColors, so affect merges nothing per
 * particle.
 */
#include "engine/Scene/ColorAffector.h"

namespace orvek::scene {

ColorAffector::ColorAffector() : endColor(1.0f, 1.0f, 1.0f, 1.0f), startColor(1.0f, 1.0f, 1.0f, 1.0f) {
    compileColors();
}

void ColorAffector::affect(std::vector<Particle>& particles, unsigned int) {
    for (Particle& particle : particles) {
        std::size_t i = 0;
        float g = 0.0f;
        if (!findSegment(colors, particle.getLifeFraction(), i, g)) {
            // Outside any segment the last key's colour applies, which needs a table that is not
            // empty.
            particle.setColor(colors.back().second);
            continue;
        }
        // Here i is the key at the segment's upper end, so it must be at least 1. With g = 0.25, a
        // red of 1.0 at the lower key and 0.2 at the upper gives 0.75 * 1.0 + 0.25 * 0.2 = 0.8.
        const orvek::core::Vector& a = colors[i - 1].second;
        const orvek::core::Vector& b = colors[i].second;
        particle.setColor(orvek::core::Vector((1.0f - g) * a.getX() + g * b.getX(), (1.0f - g) * a.getY() + g * b.getY(),
                                              (1.0f - g) * a.getZ() + g * b.getZ(), (1.0f - g) * a.getW() + g * b.getW()));
    }
}

void ColorAffector::setStartColor(const orvek::core::Vector& color) {
    startColor = color;
    compileColors();
}

void ColorAffector::setEndColor(const orvek::core::Vector& color) {
    endColor = color;
    compileColors();
}

void ColorAffector::addIntermediateColor(const orvek::core::Vector& color, float position) {
    if (insert(intermediateColors, position, color)) {
        compileColors();
    }
}

void ColorAffector::compileColors() {
    colors = compile(startColor, intermediateColors, endColor);
}

} // namespace orvek::scene
