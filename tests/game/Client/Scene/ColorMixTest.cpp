/*
 * Checks that mixColors blends two colours linearly, with the same share for all four channels,
 * and hands back the first colour at share 0 and the second at share 1.
 */
#include "game/Client/Scene/ColorMix.h"

#include <gtest/gtest.h>

namespace {

using orvek::core::Vector;
using tarsune::client::scene::mixColors;

TEST(ColorMixTest, MixesChannelByChannelAndGivesTheEndsThemselves) {
    const Vector clear(0.2f, 0.4f, 0.6f, 1.0f);
    const Vector polluted(0.6f, 0.0f, 0.2f, 0.5f);
    struct Case {
        float share;
        Vector expected;
    };
    // At share 0.25 the first channel is 0.2 + (0.6 - 0.2) * 0.25 = 0.3 and the fourth 1 + (0.5 -
    // 1) * 0.25 = 0.875.
    for (const Case& c : {Case{0.0f, clear}, Case{1.0f, polluted}, Case{0.5f, Vector(0.4f, 0.2f, 0.4f, 0.75f)},
                          Case{0.25f, Vector(0.3f, 0.3f, 0.5f, 0.875f)}}) {
        const Vector mixed = mixColors(clear, polluted, c.share);
        EXPECT_FLOAT_EQ(mixed.getX(), c.expected.getX()) << c.share;
        EXPECT_FLOAT_EQ(mixed.getY(), c.expected.getY()) << c.share;
        EXPECT_FLOAT_EQ(mixed.getZ(), c.expected.getZ()) << c.share;
        EXPECT_FLOAT_EQ(mixed.getW(), c.expected.getW()) << c.share;
    }
    // Exactly the ends, without rounding through the mix.
    const Vector odd(0.1f, 0.3f, 0.7f, 0.9f);
    EXPECT_EQ(mixColors(odd, polluted, 0.0f), odd);
    EXPECT_EQ(mixColors(clear, odd, 1.0f), odd);
}

} // namespace
