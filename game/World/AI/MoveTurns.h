#pragma once

#include <cmath>
#include <limits>

namespace tarsune::world::ai {

// The whole turns a unit of the movement needs for an estimated route of the
// distance: ceil(distance / movement). A unit already there needs none; a
// unit without movement never arrives (infinity), so that a value divided
// by one more than the turns goes to 0 instead of dividing by zero.
inline double getMoveTurns(int distance, unsigned int movementMax) {
    if (distance <= 0) {
        return 0.0;
    }
    if (movementMax == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return std::ceil(static_cast<double>(distance) / static_cast<double>(movementMax));
}

} // namespace tarsune::world::ai
