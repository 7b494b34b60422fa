#pragma once

#include <cmath>

namespace tarsune::world {

// The world's one rounding rule.
class Rounding {
public:
    // To the nearest whole number, halves away from zero.
    static double halfAwayFromZero(double value) { return std::round(value); }
};

} // namespace tarsune::world
