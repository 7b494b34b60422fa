/*
 * Blends two colours linearly, W included, and returns the exact end colour at shares 0 and 1;
 * other shares are not clamped, so 1.5 overshoots the second colour.
 */
#include "game/Client/Scene/ColorMix.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

Vector mixColors(const Vector& from, const Vector& to, float share) {
    if (share == 0.0f) {
        return from;
    }
    if (share == 1.0f) {
        return to;
    }
    const float rest = 1.0f - share;
    return Vector(from.getX() * rest + to.getX() * share, from.getY() * rest + to.getY() * share,
                  from.getZ() * rest + to.getZ() * share, from.getW() * rest + to.getW() * share);
}

} // namespace tarsune::client::scene
