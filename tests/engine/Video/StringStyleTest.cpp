/*
 * Checks the two ways a style is read from XML, and how styles are layered and compared. The tests
 * that use fromText read a style as a file, where a number or boolean that does not read leaves
 * its attribute unset. The tests on the fixture read markup with a manager at hand, where the same
 * mistake throws and a style known to the manager can be pulled in by name. The last test builds
 * its styles with setters alone.
 */
#include "engine/Video/StringStyle.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Video/StringStyleManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::core::Color;
using orvek::video::StringStyle;
using orvek::video::StringStyleManager;

// The constructor takes a pointer to mutable bytes, hence the casts. The length goes along with
// it, so reading does not depend on a terminator. Callers pass temporary strings, so the style
// must not need the text once this returns.
StringStyle fromText(const std::string& xml) {
    return StringStyle("Test", reinterpret_cast<unsigned char*>(const_cast<char*>(xml.data())),
                       static_cast<unsigned int>(xml.size()));
}

TEST(StringStyle, ReadsEveryAttributeOfAStyleFile) {
    const StringStyle style = fromText(
        "<style size='20' font='DejaVuSans' color='White' glowSize='3' glowColor='Red' glowIntensity='1.5' "
        "hinting='Engine' strokeSize='2' strokeColor='Black' upperCase='true' oblique='1' weight='1 0' "
        "minLineHeight='30' minLineHeightMultiplier='1.5'/>");
    EXPECT_EQ(style.getSize(), 20u);
    EXPECT_EQ(style.getFont(), "DejaVuSans");
    EXPECT_EQ(style.getColor(), Color::WHITE);
    EXPECT_EQ(style.getGlowSize(), 3u);
    EXPECT_EQ(style.getGlowColor(), Color::RED);
    EXPECT_FLOAT_EQ(style.getGlowIntensity(), 1.5f);
    // The file names the hinting by a word, while the getter returns a number: 'Engine' reads as
    // 2.
    EXPECT_EQ(style.getHinting(), 2u);
    EXPECT_FLOAT_EQ(style.getStrokeSize(), 2.0f);
    EXPECT_EQ(style.getStrokeColor(), Color::BLACK);
    EXPECT_EQ(style.isUpperCase(), std::optional<bool>(true));
    EXPECT_EQ(style.getOblique(), std::optional<bool>(true));
    // Two numbers fill the first two components; the others stay at 0 and 1.
    EXPECT_EQ(style.getWeight(), orvek::core::Vector(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(style.getMinLineHeight(), 30u);
    EXPECT_FLOAT_EQ(style.getMinLineHeightMultiplier(), 1.5f);
}

TEST(StringStyle, NumbersThatDoNotReadStayUnset) {
    // The whole value must be a number, apart from spaces around it: ' 12 ' gives 12 but '12px'
    // gives 0, not 12. The last two sizes sit on either side of the 32-bit limit: 4294967295 is
    // kept, 4294967296 counts as unset instead of wrapping or being clamped.
    const std::pair<const char*, unsigned int> cases[] = {
        {"<style/>", 0},          {"<style size='12px'/>", 0},       {"<style size=' 12 '/>", 12},
        {"<style size='x'/>", 0}, {"<style size='-5'/>", 0},         {"<style size='4294967296'/>", 0},
        {"<style size='+7'/>", 7}, {"<style size='4294967295'/>", StringStyle::MAX_SIZE}};
    for (const auto& c : cases) {
        StringStyle style = fromText(c.first);
        EXPECT_EQ(style.getSize(), c.second) << c.first;
        // With the size back at its unset value of 0, equality with a fresh style shows that the
        // attribute touched no other field.
        style.setSize(0);
        EXPECT_EQ(style, StringStyle()) << c.first << " sets nothing else";
    }
    EXPECT_FALSE(fromText("<style upperCase='maybe'/>").isUpperCase().has_value());

    // Every unsigned attribute counts a negative number as absent, and every
    // number and boolean reads the same way.
    const StringStyle negative = fromText("<style glowSize='-1' minLineHeight='-3' glowIntensity='1e50' "
                                          "strokeSize='nan' minLineHeightMultiplier='1.5x' oblique='yes'/>");
    // '1e50' is a well-formed number but beyond the range of a float, and 'nan' is refused
    // although common parsers accept it. One comparison covers all six attributes.
    EXPECT_EQ(negative, StringStyle());
    const StringStyle words = fromText("<style upperCase=' true ' oblique='false' glowSize=' 2' strokeSize='1e0'/>");
    EXPECT_EQ(words.isUpperCase(), std::optional<bool>(true));
    EXPECT_EQ(words.getOblique(), std::optional<bool>(false));
    EXPECT_EQ(words.getGlowSize(), 2u);
    EXPECT_FLOAT_EQ(words.getStrokeSize(), 1.0f);
}

TEST(StringStyle, BadFilesThrowWithTheUnderlyingError) {
    // The second text need only occur somewhere in the message, so the wording around it is free
    // to change.
    const std::pair<const char*, const char*> cases[] = {
        {"<style hinting='native'/>", "Invalid hinting type \"native\"."},
        {"<font size='12'/>", "style"},
        {"<style color='Mauve'/>", "Mauve"},
        {"not xml <", ""},
    };
    for (const auto& c : cases) {
        try {
            fromText(c.first);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.first << " did not throw";
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.second), std::string::npos) << error.what();
        }
    }
}

class StringStyleMarkup : public ::testing::Test {
protected:
    // Heading sets a font, a colour and a size, so a test can tell which of them markup has
    // replaced and which came through the name.
    StringStyleMarkup() : manager(nullptr) {
        auto* heading = new StringStyle();
        heading->setName("Heading");
        heading->setFont("DejaVuSans-Bold");
        heading->setColor(Color::GOLD);
        heading->setSize(14);
        manager.set(heading);
    }
    StringStyleManager manager;
};

// Attributes take effect in the order they are written, and a name copies the whole stored style
// over what is there. With the name first, Red replaces the gold and the font and size 14 remain;
// with the name last, gold replaces Red.
TEST_F(StringStyleMarkup, NameReplacesWhatCameBefore) {
    const StringStyle nameFirst(manager, "<style name='Heading' color='Red'/>");
    EXPECT_EQ(nameFirst.getColor(), Color::RED);
    EXPECT_EQ(nameFirst.getFont(), "DejaVuSans-Bold");
    EXPECT_EQ(nameFirst.getSize(), 14u);
    const StringStyle colorFirst(manager, "<style color='Red' name='Heading'/>");
    EXPECT_EQ(colorFirst.getColor(), Color::GOLD);
    EXPECT_EQ(colorFirst.getName(), "Heading") << "both bases are copied";
}

TEST_F(StringStyleMarkup, AttributesMarkupCanAndCannotSet) {
    const StringStyle set(manager,
                          "<style font='F' size='9' oblique='1' upperCase='0' weight='2 1' minLineHeight='5' "
                          "minLineHeightMultiplier='1.5' glowColor='Blue'/>");
    EXPECT_EQ(set.getFont(), "F");
    EXPECT_EQ(set.getSize(), 9u);
    EXPECT_EQ(set.getOblique(), std::optional<bool>(true));
    EXPECT_EQ(set.isUpperCase(), std::optional<bool>(false));
    EXPECT_EQ(set.getWeight(), orvek::core::Vector(2.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(set.getMinLineHeight(), 5u);
    EXPECT_FLOAT_EQ(set.getMinLineHeightMultiplier(), 1.5f);
    EXPECT_EQ(set.getGlowColor(), Color::BLUE);
    // Markup passes over these four attributes without throwing, although a style file sets them,
    // so the result still equals a fresh style.
    EXPECT_EQ(StringStyle(manager, "<style glowSize='3' strokeSize='2' strokeColor='Red' hinting='None'/>"),
              StringStyle());
    // 'Default' is accepted as a colour and means unset, so a style layered underneath can still
    // supply one.
    EXPECT_EQ(StringStyle(manager, "<style color='Default'/>").getColor(), StringStyle::COLOR_UNSPECIFIED);
    EXPECT_THROW(StringStyle(manager, "<style name='Missing'/>"), orvek::core::Exception);
    EXPECT_THROW(StringStyle(manager, "<style size='big'/>"), orvek::core::Exception);
    // In markup a value that does not read throws, a negative size too.
    for (const char* bad : {"<style size='-5'/>", "<style minLineHeight='-1'/>", "<style oblique='2'/>",
                            "<style minLineHeightMultiplier='inf'/>"}) {
        EXPECT_THROW(StringStyle(manager, bad), orvek::core::Exception) << bad;
    }
    EXPECT_EQ(StringStyle(manager, "<style upperCase='true' size=' 9 '/>").getSize(), 9u);
    // The quote is never closed, so this fails as XML before any attribute is looked at.
    EXPECT_THROW(StringStyle(manager, "<style size='1/>"), orvek::core::Exception);
}

// addStringStyle fills the gaps of the style it is called on and leaves values that are already
// set. The more specific style therefore comes first and the base is added to it.
TEST(StringStyle, LayeringAndEquality) {
    StringStyle base;
    base.setFont("A");
    base.setColor(Color::WHITE);
    base.setUpperCase(true);
    base.setMinLineHeight(20);

    StringStyle empty;
    empty.addStringStyle(base);
    EXPECT_EQ(empty.getFont(), "A");
    EXPECT_EQ(empty.getColor(), Color::WHITE);
    EXPECT_EQ(empty.getMinLineHeight(), 20u);

    StringStyle own;
    own.setFont("B");
    // An explicit false has to survive a base that says true. That works because the flag is an
    // optional, which tells false from unset.
    own.setUpperCase(false);
    own.addStringStyle(base);
    EXPECT_EQ(own.getFont(), "B");
    EXPECT_EQ(own.isUpperCase(), std::optional<bool>(false));

    StringStyle named(base);
    named.setName("Other");
    EXPECT_EQ(named, base) << "resource names are not compared";
    StringStyle other(base);
    other.setStrokeColor(Color::BLACK);
    EXPECT_NE(other, base);
}

} // namespace
