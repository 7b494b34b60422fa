/*
 * Builds effects from the attributes of an XML element, applies them to numbers and checks the
 * results. The tests fix the order of the steps, the treatment of unreadable text and the promise
 * that a result is always finite for the inputs tried.
 */
#include "game/World/ValueEffect.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::ValueEffect;

constexpr double LARGEST = std::numeric_limits<double>::max();

// The effect changes its argument in place. The value is this function's own copy, so the caller's
// number stays as it was.
double applied(const std::string& attributes, double value) {
    const ValueEffect effect(parseElement("<effect " + attributes + "/>"));
    effect.apply(value);
    return value;
}

TEST(ValueEffect, Arithmetic) {
    // Scaling comes before adding: 10 * 1.5 + 2 is 17, not 18. The bounds come last, the minimum
    // before the maximum, so with min 5 and max 2 the value -100 becomes 5 and then 2. Blanks
    // around a number are accepted, but "2x" is dropped as a whole and not read as 2.
    const struct {
        const char* attributes;
        double value;
        double expected;
    } cases[] = {
        {"", 10.0, 10.0},
        {"add=\"3\" sub=\"1\"", 10.0, 12.0},
        {"mul=\"2\" div=\"4\"", 10.0, 5.0},
        {"mul=\"1.5\" add=\"2\"", 10.0, 17.0},
        {"add=\"-5\" min=\"0\"", 3.0, 0.0},
        {"mul=\"2\" max=\"10\"", 7.0, 10.0},
        {"min=\"5\" max=\"2\"", -100.0, 2.0},
        {"min=\"5\" max=\"2\"", 100.0, 2.0},
        {"add=\"abc\"", 10.0, 10.0},
        {"add=\" 2 \"", 10.0, 12.0},
        {"add=\"2x\"", 10.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_DOUBLE_EQ(applied(c.attributes, c.value), c.expected);
    }
}

TEST(ValueEffect, IdentityLeavesFiniteValuesAndBoundsInfinities) {
    const ValueEffect identity;
    for (double value : {0.0, -1.5, 1e300, -1e300}) {
        double changed = value;
        identity.apply(changed);
        EXPECT_EQ(changed, value);
    }
    double infinite = std::numeric_limits<double>::infinity();
    identity.apply(infinite);
    // Even an effect without attributes replaces an infinity by the largest finite value of the
    // same sign.
    EXPECT_EQ(infinite, LARGEST);
    infinite = -std::numeric_limits<double>::infinity();
    identity.apply(infinite);
    EXPECT_EQ(infinite, -LARGEST);
}

// A divisor of 0 counts as 1, and nothing the data says lets NaN or an
// infinity out of an effect.
TEST(ValueEffect, NoUndefinedOrInfiniteResult) {
    EXPECT_DOUBLE_EQ(applied("mul=\"3\" div=\"0\"", 10.0), 30.0);
    EXPECT_DOUBLE_EQ(applied("div=\"0\" add=\"1\"", 10.0), 11.0);
    // Each text can break plain arithmetic with one of the values below: 1e308 * 1e308 overflows,
    // infinity * 0 is NaN, and dividing 1e308 by 1e-320 overflows too. Only finiteness is checked,
    // not which number comes out.
    for (const char* attributes : {"mul=\"inf\"", "add=\"nan\"", "mul=\"1e308\" add=\"1e308\"", "mul=\"0\"",
                                   "max=\"nan\"", "div=\"1e-320\"", "sub=\"-inf\""}) {
        SCOPED_TRACE(attributes);
        for (double value : {1e308, -1e308, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
            const double result = applied(attributes, value);
            EXPECT_TRUE(std::isfinite(result)) << result;
        }
    }
}

} // namespace
