/*
 * Compares two vectors or two matrices entry by entry through gtest's EXPECT_NEAR and prints both
 * whole operands on a mismatch; a mismatch does not end the loop, so one run reports each
 * differing entry.
 */
#pragma once

// Component-wise comparisons of the maths tests.

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"

#include <gtest/gtest.h>

inline void expectNear(const orvek::core::Vector& actual, const orvek::core::Vector& expected,
                       float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << actual << " vs " << expected;
    }
}

inline void expectNear(const orvek::core::Matrix& actual, const orvek::core::Matrix& expected,
                       float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << actual << " vs " << expected;
    }
}
