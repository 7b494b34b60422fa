/*
 * Pins down how font styles are merged, ordered, compared and written as text. Merging with
 * addStyle keeps what the receiver has set and takes the rest from its argument, where an oblique
 * of false is a value but a size of 0 is not. The ordering tells apart styles that toString()
 * writes alike, so the text alone does not identify a style.
 */
#include "engine/Video/FontStyle.h"

#include <gtest/gtest.h>

namespace {

using orvek::core::Vector;
using orvek::video::FontStyle;

FontStyle sized(unsigned int size) {
    FontStyle style;
    style.setSize(size);
    return style;
}

TEST(FontStyle, LayeringFillsOnlyUnsetFields) {
    FontStyle full;
    full.setSize(14);
    full.setGlowSize(3);
    full.setGlowIntensity(2.0f);
    full.setHinting(2);
    full.setOblique(true);
    full.setStrokeSize(1.5f);
    full.setWeight(Vector(1.0f, 0.0f, 0.0f, 1.0f));
    orvek::core::Matrix matrix;
    matrix.setEntry(0, 1, 0.3f);
    full.setTransformationMatrix(matrix);

    FontStyle empty;
    empty.addStyle(full);
    EXPECT_EQ(empty, full) << "onto an unset style every field is copied";

    FontStyle own;
    own.setSize(12);
    own.setOblique(false);
    own.setWeight(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    // Size, oblique and weight are set on both sides and must stay; the glow size of 3 is set only
    // in the argument and comes over.
    own.addStyle(full);
    EXPECT_EQ(own.getSize(), 12u);
    EXPECT_EQ(own.getOblique(), std::optional<bool>(false)) << "false counts as set";
    EXPECT_EQ(own.getWeight(), Vector(2.0f, 2.0f, 0.0f, 1.0f));
    EXPECT_EQ(own.getGlowSize(), 3u);

    FontStyle zero;
    zero.setSize(0);
    zero.addStyle(sized(14));
    EXPECT_EQ(zero.getSize(), 14u) << "0 counts as unset";
}

TEST(FontStyle, OrderAndEquality) {
    EXPECT_EQ(FontStyle(), FontStyle());
    EXPECT_FALSE(FontStyle() < FontStyle());

    FontStyle bigOblique = sized(14);
    bigOblique.setOblique(true);
    FontStyle smallHeavy = sized(12);
    // The smaller style gets the larger glow and stroke, so an order that looked at these before
    // the size would fail.
    smallHeavy.setGlowSize(9);
    smallHeavy.setStrokeSize(5.0f);
    EXPECT_TRUE(smallHeavy < bigOblique) << "size decides first";
    EXPECT_FALSE(bigOblique < smallHeavy);

    FontStyle none = sized(12);
    FontStyle no = sized(12);
    no.setOblique(false);
    FontStyle yes = sized(12);
    yes.setOblique(true);
    EXPECT_TRUE(none < no);
    EXPECT_TRUE(no < yes);
    EXPECT_TRUE(none < yes);
    EXPECT_FALSE(yes < no);
    EXPECT_NE(none, no);
    EXPECT_EQ(none.toString(), no.toString()) << "no value and false write alike";
    EXPECT_NE(no.toString(), yes.toString());

    // Both sizes are 12, so the first field that differs decides; comparing stroke size first
    // would turn the result around.
    FontStyle glow = sized(12);
    glow.setGlowSize(1);
    FontStyle stroke = sized(12);
    stroke.setStrokeSize(1.0f);
    EXPECT_TRUE(stroke < glow) << "glow size comes before stroke size";
}

} // namespace
