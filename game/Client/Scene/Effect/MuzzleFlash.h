#pragma once

#include "engine/Core/Matrix.h"
#include "engine/Scene/SimpleModel.h"

namespace tarsune::client::scene::effect {

// A flash mesh that pulses at a muzzle while switched on: each flash grows
// over the first 80 % of its duration and shrinks over the rest, rolled anew
// about its axis, then waits the pause before the next one.
class MuzzleFlash : public orvek::scene::SimpleModel {
public:
    MuzzleFlash(orvek::scene::Scene& scene, double duration, double interval);

    void update(unsigned int elapsed) override;
    // Shows or hides the flash; switching on starts a fresh flash.
    void setActive(bool value);
    // Places the flash on the muzzle, sized and rolled.
    void setFromTransformation(const orvek::core::Matrix& matrix);
    // Recomputes the size from the flash time still to run.
    void setScale();

    float getFlashScale() const { return scale; }
    float getAngle() const { return angle; }
    unsigned int getRemaining() const { return remaining; }
    unsigned int getPause() const { return pause; }

private:
    double duration;
    double peak;
    unsigned int remaining;
    double interval;
    unsigned int pause = 0;
    float angle;
    float scale = 0.001f;
};

} // namespace tarsune::client::scene::effect
