#pragma once

#include "engine/Scene/ParticleAffector.h"

namespace orvek::scene {

// Scales particles over their lives (x and y): from the start scale through
// the intermediate scales to the end scale. Until a setter is called the table
// is empty and particles keep the scale they have.
class ScaleAffector : public ParticleAffector {
public:
    ScaleAffector();

    void affect(std::vector<Particle>& particles, unsigned int elapsed) override;

    void setStartScale(const orvek::core::Vector& scale);
    void setEndScale(const orvek::core::Vector& scale);
    // Ignored unless the position is strictly between 0 and 1.
    void addIntermediateScale(const orvek::core::Vector& scale, float position);
    void compileScales();
    const KeyTable& getScales() const { return scales; }

private:
    KeyTable scales;
    orvek::core::Vector endScale;
    KeyTable intermediateScales;
    orvek::core::Vector startScale;
};

} // namespace orvek::scene
