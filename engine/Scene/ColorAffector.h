#pragma once

#include "engine/Scene/ParticleAffector.h"

namespace orvek::scene {

// Colours particles over their lives: from the start colour through the
// intermediate colours at their positions to the end colour, all four
// components interpolated. Start and end are white until set.
class ColorAffector : public ParticleAffector {
public:
    ColorAffector();

    void affect(std::vector<Particle>& particles, unsigned int elapsed) override;

    void setStartColor(const orvek::core::Vector& color);
    void setEndColor(const orvek::core::Vector& color);
    // Ignored unless the position is strictly between 0 and 1.
    void addIntermediateColor(const orvek::core::Vector& color, float position);
    void compileColors();
    const KeyTable& getColors() const { return colors; }

private:
    KeyTable colors;
    orvek::core::Vector endColor;
    KeyTable intermediateColors;
    orvek::core::Vector startColor;
};

} // namespace orvek::scene
