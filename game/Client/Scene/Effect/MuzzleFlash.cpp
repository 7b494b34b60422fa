/*
 * Runs a repeating grow, shrink and wait cycle for a flash mesh. The update only advances the
 * timers and works out size and roll; they reach the model when setFromTransformation is next
 * called, so that call has to follow each update.
 */
#include "game/Client/Scene/Effect/MuzzleFlash.h"

#include <algorithm>

#include "engine/Core/Math.h"
#include "game/Client/Scene/Effect/Placement.h"
#include "engine/Core/Rand.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

// The peak is the time left at full size, not the time passed: a 100 ms flash is largest with 20
// ms to go.
MuzzleFlash::MuzzleFlash(orvek::scene::Scene& scene, double duration, double interval)
    : orvek::scene::SimpleModel(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      duration(duration),
      peak(0.2 * duration),
      remaining(static_cast<unsigned int>(duration)),
      interval(interval),
      angle(orvek::core::getThreadRand()._get(0.0f, 360.0f)) {
    addToUpdateQueue(WorldScene::UpdateQueueID::WEAPON_EFFECTS, 0);
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/MuzzleFlash", 0);
    setMesh("Effects/MuzzleFlash");
    setScale();
}

void MuzzleFlash::setScale() {
    const double r = remaining;
    // With a duration of 100 and a peak of 20, 60 left gives 40 / -80 + 1 = 0.5 on the way up, and
    // 10 left gives 0.5 on the way down. A zero duration takes the last branch and divides by
    // nothing.
    const double value = r > peak ? (r - peak) / (peak - duration) + 1.0 : (peak > 0.0 ? r / peak : 0.0);
    // The floor keeps the scale matrix from collapsing to zero.
    scale = std::max(static_cast<float>(value), 0.001f);
}

void MuzzleFlash::update(unsigned int elapsed) {
    // A hidden flash is frozen: neither timer runs.
    if (!isVisible()) {
        return;
    }
    if (pause != 0) {
        // The comparison keeps the unsigned value from wrapping; time beyond the end of the pause
        // is not passed on to the flash.
        pause = elapsed >= pause ? 0 : pause - elapsed;
        return;
    }
    if (elapsed < remaining) {
        remaining -= elapsed;
    } else {
        // Refilled before the pause starts, so the size falls to the floor and stays there until
        // the pause is over.
        remaining = static_cast<unsigned int>(duration);
        angle = orvek::core::getThreadRand()._get(0.0f, 360.0f);
        pause = static_cast<unsigned int>(interval);
    }
    setScale();
}

void MuzzleFlash::setActive(bool value) {
    setVisible(value);
    if (value) {
        pause = 0;
        remaining = static_cast<unsigned int>(duration);
    }
}

void MuzzleFlash::setFromTransformation(const orvek::core::Matrix& matrix) {
    // Scale and roll stand to the right of the muzzle matrix, so they act in the flash's own
    // frame, the roll about its x axis.
    const orvek::core::Matrix t = matrix * orvek::core::Math::getScale(Vector(scale, scale, scale, 1.0f)) *
                                  orvek::core::Math::getRotation(Vector(1.0f, 0.0f, 0.0f, 1.0f), angle);
    // The scale rides in the rotation; the component's own scale stays 1.
    place(*this, t);
}

} // namespace tarsune::client::scene::effect
