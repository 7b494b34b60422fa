/*
 * Parses icon styles from markup, then layers them over each other and compares the results.
 * Attributes missing from the markup read as a size of 0 or as COLOR_UNSPECIFIED, and those same
 * values mark the gaps that layering may fill. Tables drive the parsing cases, while the layering
 * test builds its styles step by step.
 */
#include "engine/Video/IconStyle.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using orvek::core::Color;
using orvek::video::IconStyle;

struct MarkupCase {
    const char* markup;
    Color color;
    unsigned int height;
    unsigned int width;
};

TEST(IconStyle, ReadsMarkupAttributes) {
    const MarkupCase cases[] = {
        {"<style color='White'/>", Color::WHITE, 0, 0},
        {"<style color='Default'/>", IconStyle::COLOR_UNSPECIFIED, 0, 0},
        {"<style height='32'/>", IconStyle::COLOR_UNSPECIFIED, 32, 0},
        {"<style width='16' height='8'/>", IconStyle::COLOR_UNSPECIFIED, 8, 16},
        {"<style height='8' width='16'/>", IconStyle::COLOR_UNSPECIFIED, 8, 16},
        {"<icon texture='Icons/City' name='x' color='DarkGray'/>", Color::DARKGRAY, 0, 0},
    };
    for (const auto& c : cases) {
        const IconStyle style(c.markup);
        EXPECT_EQ(style.getColor(), c.color) << c.markup;
        EXPECT_EQ(style.getHeight(), c.height) << c.markup;
        EXPECT_EQ(style.getWidth(), c.width) << c.markup;
    }
}

TEST(IconStyle, BadMarkupAndValuesThrow) {
    for (const char* markup : {"<style width='16px'/>", "<style height='Default'/>", "<style color='Mauve'/>",
                               "<style color='White/>"}) {
        EXPECT_THROW(IconStyle{markup}, orvek::core::Exception) << markup;
    }
}

// Existing values win over added ones: the unset height takes the 32 offered, but a height of 16
// stays 16.
TEST(IconStyle, LayeringKeepsWhatIsSet) {
    IconStyle tall("<style height='32'/>");
    IconStyle unset;
    unset.addIconStyle(tall);
    EXPECT_EQ(unset.getHeight(), 32u);
    IconStyle small("<style height='16'/>");
    small.addIconStyle(tall);
    EXPECT_EQ(small.getHeight(), 16u);

    IconStyle coloured("<style color='Red'/>");
    // "Default" parses to COLOR_UNSPECIFIED, so adding it must not wipe out the red.
    coloured.addIconStyle(IconStyle("<style color='Default'/>"));
    EXPECT_EQ(coloured.getColor(), Color::RED);
    coloured.addColor(Color::WHITE);
    EXPECT_EQ(coloured.getColor(), Color::RED);

    IconStyle translucent("<style color='Red'/>");
    Color red = Color::RED;
    // Only the alpha differs from plain red here, so the inequality below shows that comparison
    // includes it.
    red.setAlpha(0.5f);
    translucent.setColor(red);
    EXPECT_NE(translucent, IconStyle("<style color='Red'/>"));
    EXPECT_EQ(IconStyle("<style width='1' height='2'/>"), IconStyle("<style height='2' width='1'/>"));
}

} // namespace
