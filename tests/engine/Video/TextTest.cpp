/*
 * Runs text markup through its whole life: parsing into lines of items, appending, comparing,
 * wrapping, cutting, finding the item under a point and drawing into an offscreen frame. A fixture
 * supplies a video context with two white textures. Most tests parse a markup string through it
 * and then compare either the written shape of the lines or the styles, hints and sizes of single
 * items. Expected widths are measured with the default font instead of being written down, so they
 * follow the font data. The tests of extreme nesting and of unclosed tags run in child processes,
 * because they judge peak memory and running time.
 */
#include "engine/Video/Text.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Font.h"
#include "engine/Video/Icon.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Texture.h"
#include "tests/engine/Video/TextTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using orvek::core::Color;
using orvek::core::Vector;
using orvek::video::Icon;
using orvek::video::String;
using orvek::video::StringStyle;
using orvek::video::Text;
using orvek::video::TextItem;
using orvek::video::UTF32String;

// The cast is unchecked, so the caller must know from the markup that the item is a string and not
// an icon. The reference points into the text, which must therefore be a named variable that
// outlives its use.
const String& stringAt(const Text& text, std::size_t line, std::size_t item) {
    return static_cast<const String&>(text.getLines().at(line)[item]);
}

// Each line as its items' texts joined by "|".
std::vector<std::string> shape(const Text& text) {
    std::vector<std::string> lines;
    for (const auto& line : text.getLines()) {
        // A line without items and a line holding one empty string both come out as "", so a test
        // that cares about the difference must look at size() too. An empty item after another
        // still leaves its bar, as in "one|".
        std::string written;
        for (std::size_t i = 0; i < line.size(); ++i) {
            written += (i > 0 ? "|" : "") + line[i].toString();
        }
        lines.push_back(written);
    }
    return lines;
}

class TextTest : public ::testing::Test {
protected:
    // Both textures must be registered before a test parses or measures icons that name them.
    // "Tall" is 8 by 30, so its size shows clearly in scaled widths and line heights.
    TextTest() : video(*context) {
        context.addTexture("Attributes/Upkeep", 16, 16);
        context.addTexture("Tall", 8, 30);
    }
    // Parsing changes the text it is called on. Returning by value gives the caller a text that
    // does not depend on the temporary made here.
    Text parsed(const std::string& markup) { return Text(markup).parse(video); }
    // Expected width of a string in the default style. The style starts unset and takes the
    // default's values, so font lookup and measuring see a complete style.
    unsigned int width(const std::string& text) {
        StringStyle style;
        style.addStringStyle(*String::getDefaultStyle());
        return video.getFontManager()->get(style.getFont()).getLineWidth(UTF32String(text), style, UTF32String(""));
    }

    // Must stay declared before the reference below, which the constructor binds to the context's
    // video; members are initialised in the order of their declaration.
    videotesting::TextContext context;
    orvek::video::Video& video;
};

TEST_F(TextTest, ParsesMarkupIntoItemsAndLines) {
    // Empty markup gives no line at all, while a lone break gives two. An unknown tag vanishes but
    // its content stays as an item of its own, a style tag splits the string around it, and hint
    // content does not show in the written line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"<br/>", {"", ""}},
        {"one<br/>two", {"one", "two"}},
        {"<hint>help</hint><icon texture='Attributes/Upkeep'/> 5", {"<icon texture='Attributes/Upkeep'/>| 5"}},
        {"a<unknown>inner</unknown>b", {"a|inner|b"}},
        {"<icon texture='Attributes/Upkeep'/>x<icon texture='Tall'/>y", {"<icon texture='Attributes/Upkeep'/>|x|<icon texture='Tall'/>|y"}},
        {"a<style color='Red'/>b", {"a|b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(parsed(c.first)), c.second) << c.first;
    }
    // The shape shows "" for both lines, so sizes and heights tell them apart: the first holds one
    // empty string, the second holds nothing and has no height.
    const Text lineBreak = parsed("<br/>");
    EXPECT_EQ(lineBreak.getLines()[0].size(), 1u);
    EXPECT_GT(lineBreak.getLines()[0].getHeight(video), 0u) << "the empty string gives the line a height";
    EXPECT_EQ(lineBreak.getLines()[1].getHeight(video), 0u);
}

TEST_F(TextTest, HintsAttachToWhatFollowsAtTheirLevel) {
    // The first hint covers the icon and also " 5", until the empty hint ends it ahead of "6".
    // That makes three items, the first two hinted.
    const Text text = parsed("<hint>help <style name='Heading'/>me</hint><icon texture='Attributes/Upkeep'/> 5<hint></hint>6");
    const auto& line = text.getLines().at(0);
    // Asserted and not merely expected, since the lines below index these items and follow their
    // hint pointers.
    ASSERT_EQ(line.size(), 3u);
    ASSERT_NE(line[0].getHint(), nullptr);
    ASSERT_NE(line[1].getHint(), nullptr);
    EXPECT_EQ(line[0].getHint()->toString(), "help me");
    EXPECT_EQ(line[2].getHint(), nullptr) << "an empty hint stops it";
    // A hint is a parsed text itself: its first line holds "help " and then "me", and only the
    // second carries the Heading font. Its written form above leaves the style tag out.
    EXPECT_EQ(static_cast<const String&>(line[0].getHint()->getLines()[0][1]).getStyle().getFont(), "DejaVuSans-Bold");

    // Copies own their hints.
    std::unique_ptr<TextItem> copy(line[1].clone());
    // Taken before the copy's hint is replaced, to show that the replacement does not reach the
    // item it was cloned from.
    const Text* original = line[1].getHint();
    copy->setHint(Text("other"));
    EXPECT_EQ(original->toString(), "help me");
    EXPECT_EQ(copy->getHint()->toString(), "other");
    // An empty hint empties one that is already there but does not remove it, so the pointer stays
    // non-null. On an item without a hint, as below, it creates nothing.
    copy->setHint(Text(""));
    ASSERT_NE(copy->getHint(), nullptr);
    EXPECT_TRUE(copy->getHint()->empty());
    String plain(UTF32String("x"), StringStyle());
    plain.setHint(Text(""));
    EXPECT_EQ(plain.getHint(), nullptr);
}

TEST_F(TextTest, StyleTagsLayerInTheirOrder) {
    // The colour 'Default' puts the string back to an unspecified colour, the same state as before
    // any tag, and not to a fixed colour.
    const Text red = parsed("a<style color='Red'/>b<style color='Default'/>c");
    EXPECT_EQ(stringAt(red, 0, 0).getStyle().getColor(), StringStyle::COLOR_UNSPECIFIED);
    EXPECT_EQ(stringAt(red, 0, 1).getStyle().getColor(), Color::RED);
    EXPECT_EQ(stringAt(red, 0, 2).getStyle().getColor(), StringStyle::COLOR_UNSPECIFIED);

    // Attributes apply from left to right. Here Gray comes after Heading and wins; in the reverse
    // order further down, Heading's own gold overwrites the gray.
    const Text nameFirst = parsed("<style name='Heading' color='Gray'/>x");
    EXPECT_EQ(stringAt(nameFirst, 0, 0).getStyle().getColor(), Color::GRAY);
    EXPECT_EQ(stringAt(nameFirst, 0, 0).getStyle().getFont(), "DejaVuSans-Bold");
    const Text colorFirst = parsed("<style color='Gray' name='Heading'/>x");
    EXPECT_EQ(stringAt(colorFirst, 0, 0).getStyle().getColor(), Color::GOLD);

    // A style tag holds over the plain strings added after it on its line,
    // under what they set themselves, and over the markup that follows them.
    Text appended("<style name='Small' color='Gray'/>");
    StringStyle redStyle;
    redStyle.setColor(Color::RED);
    String own(UTF32String("own"), redStyle);
    own.setPlain(true);
    // Raw markup, plain strings and a line break are appended first and parsed once together,
    // which is how the leading tag comes to reach the pieces behind it.
    appended << Text::fromPlainText("name") << Text(own) << Text(", more") << Text::NewLine()
             << Text::fromPlainText("next");
    appended.parse(video);
    const auto at = [&](std::size_t line, std::size_t item) { return stringAt(appended, line, item).getStyle(); };
    ASSERT_EQ(appended.getLines().size(), 2u);
    // The tag alone leaves no string: "name", "own", ", more".
    ASSERT_EQ(appended.getLines()[0].size(), 3u);
    EXPECT_EQ(at(0, 0).getColor(), Color::GRAY);
    EXPECT_EQ(at(0, 0).getSize(), 10u) << "the named style's size";
    // "own" sets only a colour, so red stays on top while its size of 10 comes from the Small
    // style underneath.
    EXPECT_EQ(at(0, 1).getColor(), Color::RED);
    EXPECT_EQ(at(0, 1).getSize(), 10u);
    EXPECT_EQ(at(0, 2).getColor(), Color::GRAY);
    EXPECT_EQ(at(1, 0).getColor(), StringStyle::COLOR_UNSPECIFIED) << "the next line starts anew";
    // Parsing keeps the plain mark, so a later parse of the same text still takes the string
    // literally.
    EXPECT_TRUE(stringAt(appended, 0, 0).isPlain());

    const Text closed = parsed("<style color='Red'>in</style>out");
    EXPECT_EQ(stringAt(closed, 0, 1).getStyle().getColor(), Color::RED) << "a closing tag restores nothing";

    // "Tall" is 8 by 30. Giving only a height of 15 halves it, and the width follows in
    // proportion: 8 * 15 / 30 = 4.
    const Text icons = parsed("<icon texture='Tall' color='DarkGray' height='15'/>");
    const auto& icon = static_cast<const Icon&>(icons.getLines()[0][0]);
    EXPECT_EQ(icon.getStyle().getColor(), Color::DARKGRAY);
    EXPECT_EQ(icon.getWidth(video), 4u);
}

TEST_F(TextTest, BadMarkupThrowsButPlainTextIsNeverMarkup) {
    // Four different failures: a tag that never ends, a style name that is not known, a size that
    // is not a number, and an attribute quote left open.
    for (const char* markup : {"a <b", "<style name='Nothing'/>x", "<style size='big'/>", "<icon texture='x/>"}) {
        EXPECT_THROW(parsed(markup), orvek::core::Exception) << markup;
    }
    // This text is parsed twice, as a chat line that grows would be. The second parse meets an
    // item already parsed and a plain one full of tags, and must leave the plain one as written.
    Text chat = Text("<style name='Heading'/>Chat: ").parse(video);
    chat << Text::fromPlainText("<icon texture='Boom'/> <br/> <style name='Nothing'/>");
    chat.parse(video);
    EXPECT_EQ(chat.getLines().size(), 1u);
    EXPECT_EQ(chat.toString(), "Chat: <icon texture='Boom'/> <br/> <style name='Nothing'/>");
    EXPECT_GT(chat.getMaxLineWidth(video), 0u) << "measured as text";
    // Plain text still breaks at a newline, whereas a plain line keeps the newline and tab as
    // characters of its single string.
    EXPECT_EQ(shape(Text::fromPlainText("a\nb")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shape(Text::fromPlainLine("<br/>a\nb\tc")), (std::vector<std::string>{"<br/>a\nb\tc"}))
        << "one line, its control characters kept";
    EXPECT_TRUE(Text::fromPlainLine("").empty());
}

// Markup that reads but names a picture or a font that does not exist is laid
// out, cut, hit-tested and drawn like any other text: the picture takes no
// room, the font is the default one.
TEST_F(TextTest, TextNamingMissingPicturesOrFontsLaysOutAndDraws) {
    videotesting::QuietWarnings warnings;
    const std::pair<const char*, const char*> cases[] = {
        {"a picture", "a<icon texture='Text test/No picture'/>b"},
        {"a font", "a<style font='Text test/No font'/>b"},
        {"both, sized and in a hint", "<hint><icon texture='Text test/No hint picture'/></hint>"
                                      "a<icon texture='Text test/Nothing' width='20'/><style font='x'/>b"},
    };
    for (const auto& [label, markup] : cases) {
        Text text = parsed(markup);
        // The same width is right in the third case too: a missing picture takes no room even when
        // its tag asks for a width of 20.
        EXPECT_EQ(text.getMaxLineWidth(video), width("ab")) << label;
        EXPECT_GT(text.getHeight(video), 0u) << label;
        // Wrapping and cutting rearrange a text in place, so each works on a copy and the original
        // stays whole for the hit test and the drawing.
        Text wrapped(text);
        wrapped.wrapLines(video, 4, 0);
        EXPECT_FALSE(wrapped.getLines().empty()) << label;
        Text cut(text);
        // The line iterator has to come from the very text that is cut, not from the one it was
        // copied from.
        cut.cut(video, cut.getLines().begin(), 6.0f);
        // The result is dropped; this call and the drawing below only have to get through without
        // throwing.
        text.getItem(video, Vector(1.0f, 1.0f));
        context.beginFrame(32, 32);
        text.render(video, Vector(0.0f, 0.0f), Vector(32.0f, 32.0f), 0, 1.0f);
        context.endFrame(32, 32);
    }
    EXPECT_NE(warnings.last().find("does not exist"), std::string::npos) << warnings.last();
}

// A size or weight from markup is held within the bounds, and so is the atlas
// its first use builds.
TEST_F(TextTest, MarkupFontSizesAndWeightsAreBounded) {
    videotesting::QuietWarnings warnings;
    // 4294967295 is the largest 32-bit unsigned number, so it shows that an extreme value is held
    // to the bound instead of wrapping round. 72 and 20 lie within the bound and stay unchanged.
    const std::pair<const char*, unsigned int> cases[] = {
        {"<style size='60000'/>x", StringStyle::MAX_SIZE},
        {"<style size='999'/>x", StringStyle::MAX_SIZE},
        {"<style size='4294967295'/>x", StringStyle::MAX_SIZE},
        {"<style size='72'/>x", 72u},
        {"<style size='20'/>x", 20u},
    };
    for (const auto& [markup, size] : cases) {
        const Text text = parsed(markup);
        const String& string = stringAt(text, 0, 0);
        EXPECT_EQ(string.getStyle().getSize(), size) << markup;
        // Measuring is what first needs the font at this size, so it comes before the atlas is
        // looked at.
        EXPECT_GT(string.getWidth(video), 0u) << markup;
        // The string's own style may leave values unset. The effective one is complete, and the
        // same one must be used for both the font and its cache to reach the atlas just built.
        const StringStyle effective = string.getEffectiveStyle();
        const orvek::core::Vector atlas =
            String::getFont(video, effective).getCache(effective)->getTexture().getDimension();
        // The area counts, not each side. 4096 * 4096 is 2 to the power 24, which a float holds
        // exactly.
        EXPECT_LE(atlas.getX() * atlas.getY(), 4096.0f * 4096.0f) << markup;
    }
    EXPECT_NE(warnings.last().find("is held to 72"), std::string::npos) << warnings.last();

    // The two parts of a weight are held separately and keep their sign: in '1 100' the 1 passes
    // unchanged and only the 100 is lowered to the bound.
    const Text heavy = parsed("<style weight='100000 -100000'/>x<style weight='1 100'/>y");
    EXPECT_EQ(stringAt(heavy, 0, 0).getStyle().getWeight(),
              Vector(StringStyle::MAX_WEIGHT, -StringStyle::MAX_WEIGHT, 0.0f, 1.0f));
    EXPECT_EQ(stringAt(heavy, 0, 1).getStyle().getWeight(), Vector(1.0f, StringStyle::MAX_WEIGHT, 0.0f, 1.0f));
    EXPECT_GT(heavy.getMaxLineWidth(video), 0u);
}

TEST_F(TextTest, AFailedParseLeavesTheTextAsItWas) {
    // Icons already parsed stand before and after raw markup that fails at
    // its end: the text keeps every item, and writes the same back.
    for (const char* bad : {"B<style name='Nothing'/>", "B<style size='-5'/>", "B<icon texture='x"}) {
        Text text = parsed("A<icon texture='Attributes/Upkeep'/>");
        // Four items: "A", the first icon, the raw string and the second icon. The icon in between
        // keeps the raw string from joining "A".
        text << Text(bad) << parsed("<icon texture='Tall'/>");
        const Text before = text;
        const std::string written = text.toString();
        EXPECT_THROW(text.parse(video), orvek::core::Exception) << bad;
        EXPECT_EQ(text, before) << bad;
        EXPECT_EQ(text.toString(), written) << bad;
        EXPECT_EQ(text.getLines().at(0).size(), 4u) << bad;
    }
}

TEST_F(TextTest, NestingIsBounded) {
    // Wraps "x" in the given number of tag pairs: a depth of 2 gives <b><b>x</b></b>.
    const auto nested = [](const char* open, const char* close, unsigned int depth) {
        std::string markup;
        for (unsigned int i = 0; i < depth; ++i) {
            markup += open;
        }
        markup += "x";
        for (unsigned int i = 0; i < depth; ++i) {
            markup += close;
        }
        return markup;
    };
    // The bound itself is still accepted; one level more is refused below. Hints get a trailing
    // "y" because a hint needs something after it to attach to.
    EXPECT_EQ(parsed(nested("<b>", "</b>", Text::MAX_NESTING)).toString(), "x");
    EXPECT_EQ(parsed(nested("<hint>", "</hint>", Text::MAX_NESTING) + "y").toString(), "y");
    for (const std::string& deep : {nested("<b>", "</b>", Text::MAX_NESTING + 1), nested("<b>", "</b>", 8000),
                                    nested("<hint>", "</hint>", 8000) + "y",
                                    nested("<style color='Red'>", "</style>", 8000)}) {
        Text text(deep);
        // Caught by hand instead of with a throw macro so that the message can be read. The
        // message spells out 64, so the check below must change along with the nesting bound.
        try {
            text.parse(video);
            ADD_FAILURE() << deep.substr(0, 40);
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find("deeper than 64 levels"), std::string::npos) << error.what();
        }
        EXPECT_EQ(text.toString(), deep) << "the raw text stays";
    }
}

// Nested far past the bound (200,000 tags), a text is refused after one
// look at it: the reader copies none of its inner parts, level after level,
// before it gives up. Measured in a process of its own, whose peak memory
// nothing before the parse has raised.
TEST_F(TextTest, DeepNestingIsRefusedWithoutCopyingTheText) {
    // Runs only inside the death test at the end, since it finishes by exiting the process. The
    // text has 1,400,001 code points, about 5.6 MB at four bytes each, so a limit of 64 MB leaves
    // room for some copies but not for one at each level.
    const auto refusedWithin = [this](std::size_t kilobytes) {
        std::string deep;
        // Opening and closing tags match in number, so depth is the one reason left to refuse the
        // text.
        for (int i = 0; i < 200000; ++i) {
            deep += "<b>";
        }
        deep += "x";
        for (int i = 0; i < 200000; ++i) {
            deep += "</b>";
        }
        Text text(deep);
        // Read after the markup and the text have been built, so their memory is already in the
        // figure. The peak never falls, hence the difference shows only what parsing adds beyond
        // it.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        bool refused = false;
        try {
            text.parse(video);
        } catch (const orvek::core::Exception&) {
            refused = true;
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss;
        std::fprintf(stderr, "refused %d, peak grown by %ld kB\n", refused ? 1 : 0, grown);
        // The exit code carries both conditions to the parent process, which checks nothing but
        // that code. The comparison takes the peak in kilobytes, as Linux reports it.
        std::exit(refused && grown < static_cast<long>(kilobytes) ? 0 : 1);
    };
    // The text itself holds about 6 MB as code points.
    EXPECT_EXIT(refusedWithin(64 * 1024), ::testing::ExitedWithCode(0), "");
}

// 100,000 tags that close nothing, each followed by a stray "/>": the
// reader's search for a closing tag runs to the end once, not once for each
// tag (which would take hours), and the text reads. Run in a process of its
// own that the alarm ends should the reading take far longer.
TEST_F(TextTest, ManyUnclosedTagsAreReadInAFewPasses) {
    // The alarm's signal ends the process by default. A reading that takes longer than 20 seconds
    // thus fails the expected exit with code 0 instead of holding up the whole run.
    const auto readsInTime = [this] {
        ::alarm(20);
        std::string markup;
        for (int i = 0; i < 100000; ++i) {
            markup += "<b>/>";
        }
        Text text(markup);
        text.parse(video);
        std::exit(text.getLines().size() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(readsInTime(), ::testing::ExitedWithCode(0), "");
    // Closing marks far past what was opened are refused as nesting is.
    std::string closers;
    // The loop includes the bound, so there is one closing mark too many. Dropping the first three
    // characters, one "x/>", leaves exactly the permitted number.
    for (unsigned int i = 0; i <= Text::MAX_NESTING; ++i) {
        closers += "x/>";
    }
    EXPECT_THROW(parsed(closers), orvek::core::Exception);
    EXPECT_EQ(parsed(closers.substr(3)).toString(), closers.substr(3)) << "up to the bound they are plain text";
}

TEST_F(TextTest, AppendingAndComparing) {
    // Until it is parsed the break is only characters in a raw string, so the text has one line;
    // parsing then splits it in two.
    Text raw("<br/>");
    raw << Text("x");
    EXPECT_EQ(raw.getLines().size(), 1u);
    EXPECT_EQ(raw.toString(), "<br/>x") << "two raw strings join";
    raw.parse(video);
    EXPECT_EQ(shape(raw), (std::vector<std::string>{"", "x"}));

    Text one = parsed("a");
    // The last line of the left text goes on with the first line of the right one, and as "a" and
    // "b" share a style they join into one string. "c" keeps its own line.
    one << parsed("b<br/>c");
    EXPECT_EQ(shape(one), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(one.toString(), "ab<br/>c");
    EXPECT_TRUE(std::string("ab<br/>c") == one);

    // Icons that differ only in colour compare equal, but strings that differ in style do not. A
    // comparison of texts therefore cannot show a changed icon colour.
    EXPECT_EQ(parsed("<icon texture='Tall' color='Red'/>"), parsed("<icon texture='Tall' color='Blue'/>"));
    EXPECT_NE(parsed("a"), parsed("<style color='Red'/>a"));
    // Lines count from 0 and this text has two, so 2 is the first number out of range.
    EXPECT_THROW(one.getLine(2), orvek::core::Exception);
    EXPECT_EQ(one.getLine(1).toString(), "c");

    const Text empty("");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.toString(), "");
    EXPECT_EQ(empty.getHeight(video), 0u);
    EXPECT_EQ(empty.getItem(video, Vector(1.0f, 1.0f)), nullptr);
    // Only the first line decides whether a text is empty: with that line cleared it counts as
    // empty although "x" still stands on the second.
    Text firstEmpty = parsed("<br/>x");
    firstEmpty.getLines()[0].clear();
    EXPECT_TRUE(firstEmpty.empty());
}

TEST_F(TextTest, WrapsWordsByTheFontsMeasures) {
    // Words are measured with their trailing space, because wrapping leaves the space on the line
    // that the word ends.
    const unsigned int one = width("one ");
    const unsigned int two = width("two ");
    const unsigned int three = width("three");
    struct Case {
        unsigned int maxWidth;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly, and one pixel less moves "three" down. In the last case
    // "two" alone would fit behind "one ", but its trailing space counts as well, so the word
    // moves.
    const Case cases[] = {
        {one + two + three, {"one two three"}},
        {one + two + three - 1, {"one two ", "three"}},
        {one + width("two") , {"one ", "two ", "three"}},
    };
    for (const auto& c : cases) {
        Text text = parsed("one two three");
        text.wrapLines(video, c.maxWidth, 0);
        EXPECT_EQ(shape(text), c.lines) << c.maxWidth;
    }

    // A word wider than the line is split character by character.
    const unsigned int w = width("w");
    Text wide = parsed("wwwww");
    wide.wrapLines(video, 2 * w, 0);
    EXPECT_EQ(shape(wide), (std::vector<std::string>{"ww", "ww", "w"}));
    Text narrow = parsed("ab");
    // Even one character is wider than this. The empty starting line is finished first, then each
    // character gets a line of its own and overhangs it.
    narrow.wrapLines(video, 1, 0);
    EXPECT_EQ(shape(narrow), (std::vector<std::string>{"", "a", "b"}));

    // Leading spaces that do not fit move on with one space fewer.
    Text spaced = parsed("one<style color='Red'/>   two");
    // The three spaces do not fit in the single spare pixel. An empty string stays behind on the
    // first line, and two spaces move on.
    spaced.wrapLines(video, width("one") + 1, 0);
    EXPECT_EQ(shape(spaced), (std::vector<std::string>{"one|", "  ", "two"}));

    // Closing punctuation in a style of its own goes on the word before it
    // without a space, so no line is a lone "." even where it overhangs; a
    // piece that is more than punctuation breaks as any word.
    struct Glued {
        const char* markup;
        std::vector<std::string> lines;
    };
    for (const Glued& g : {Glued{"one<style color='Red'/>.", {"one|."}},
                           Glued{"one<style color='Red'/>), two", {"one|), ", "two"}},
                           Glued{"one<style color='Red'/>x", {"one|", "x"}}}) {
        SCOPED_TRACE(g.markup);
        Text text = parsed(g.markup);
        // At exactly the width of "one" nothing more fits, so a piece that stays on the first line
        // does so only because it is glued to the word.
        text.wrapLines(video, width("one"), 0);
        EXPECT_EQ(shape(text), g.lines);
    }

    // An icon that does not fit starts a line; at the start an empty line is finished first.
    Text icon = parsed("<hint>h</hint><icon texture='Attributes/Upkeep'/>");
    // The icon is 16 wide and cannot fit in 10 even on a line of its own, where it is placed all
    // the same.
    icon.wrapLines(video, 10, 0);
    EXPECT_EQ(icon.getLines().size(), 2u);
    EXPECT_TRUE(icon.getLines()[0].empty());
    EXPECT_NE(icon.getLines()[1][0].getHint(), nullptr) << "icons keep their hints";
    Text hinted = parsed("<hint>h</hint>word");
    // Nothing has to break at this width, yet the string's hint is gone afterwards: wrapping drops
    // it whether or not a line is split.
    hinted.wrapLines(video, 1000, 0);
    EXPECT_EQ(hinted.getLines()[0].back().getHint(), nullptr) << "strings lose theirs";
}

TEST_F(TextTest, CutsWithAnEllipsis) {
    const unsigned int dots = width("...");
    Text word = parsed("abcdef<icon texture='Attributes/Upkeep'/>");
    // One pixel is added because a line must stay below the width: "abc..." at exactly the limit
    // would lose another letter, as the next case shows with "ab...".
    const float fits = float(width("abc") + dots) + 1.0f;
    word.cut(video, word.getLines().begin(), fits);
    EXPECT_EQ(shape(word), (std::vector<std::string>{"abc..."}));

    Text exact = parsed("abcdef");
    exact.cut(video, exact.getLines().begin(), float(width("abc") + dots));
    EXPECT_EQ(shape(exact), (std::vector<std::string>{"ab..."})) << "reaching the width exactly cuts";

    Text iconFirst = parsed("<icon texture='Attributes/Upkeep'/>abc");
    iconFirst.cut(video, iconFirst.getLines().begin(), 10.0f);
    EXPECT_EQ(shape(iconFirst), (std::vector<std::string>{"..."}));

    Text afterWord = parsed("ab<icon texture='Attributes/Upkeep'/>cd");
    // There is room for the dots but not for the icon. The dots join the string before it, and the
    // icon and "cd" are both dropped.
    afterWord.cut(video, afterWord.getLines().begin(), float(width("ab") + dots) + 1.0f);
    EXPECT_EQ(shape(afterWord), (std::vector<std::string>{"ab..."}));

    Text shortLine = parsed("ab");
    shortLine.cut(video, shortLine.getLines().begin(), 1000.0f);
    EXPECT_EQ(shape(shortLine), (std::vector<std::string>{"ab"}));
}

TEST_F(TextTest, FindsTheItemUnderAPoint) {
    const Text text = parsed("ab<icon texture='Attributes/Upkeep'/>cd");
    const auto& line = text.getLines()[0];
    const float first = float(line[0].getWidth(video));
    // A point left of the text still finds the first item, and the height of 99 below is far under
    // this single line without mattering. Only a point past the line's right end finds nothing.
    EXPECT_EQ(text.getItem(video, Vector(-5.0f, 0.0f)), &line[0]);
    EXPECT_EQ(text.getItem(video, Vector(first, 99.0f)), &line[0]) << "the right edge belongs to the item";
    EXPECT_EQ(text.getItem(video, Vector(first + 1.0f, 0.0f)), &line[1]);
    EXPECT_EQ(text.getItem(video, Vector(float(line.getWidth(video)) + 1.0f, 0.0f)), nullptr);
}

// Rows and columns of the lit pixels of an RGB frame: min x, min y, max x, max y.
std::vector<int> litBounds(const std::vector<unsigned char>& pixels, int width, int height) {
    // Starts as an empty box, with the minimums past the frame and the maximums at -1. A maximum
    // still at -1 therefore means that no pixel was lit.
    std::vector<int> bounds{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Three bytes a pixel, rows from the top: in a frame 160 wide, the pixel at x 2, y 1
            // starts at byte (160 + 2) * 3 = 486.
            const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
            if (p[0] > 16 || p[1] > 16 || p[2] > 16) {
                bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x),
                          std::max(bounds[3], y)};
            }
        }
    }
    return bounds;
}

TEST_F(TextTest, DrawsInsideItsBoxForEachAlignment) {
    const int frameWidth = 160;
    const int frameHeight = 80;
    const Vector box(20.0f, 10.0f);
    const Vector size(120.0f, 60.0f);
    // Of the two alignments drawn, 4 centres the text and 8 sets it at the right and bottom edges.
    for (unsigned int alignment : {4u, 8u}) {
        Text text = parsed("<style name='Shadowed'/>Fits<br/>A<icon texture='Attributes/Upkeep'/>V");
        context.beginFrame(frameWidth, frameHeight);
        text.render(video, box, size, alignment, 1.0f);
        const auto pixels = context.endFrame(frameWidth, frameHeight);
        // Written before the checks, so the picture is there to look at when one of them fails.
        orvek::video::PNG::write(
            (videotesting::artefactDirectory() / ("TextAlignment" + std::to_string(alignment) + ".png")).string(),
            pixels, Vector(float(frameWidth), float(frameHeight)), 24);
        const std::vector<int> lit = litBounds(pixels, frameWidth, frameHeight);
        ASSERT_GE(lit[2], 0) << "something was drawn";
        // The box runs from 20 to 139 across and from 10 to 69 down, which gives the four limits
        // here.
        EXPECT_GE(lit[0], 20) << alignment;
        EXPECT_GE(lit[1], 10) << alignment;
        EXPECT_LT(lit[2], 140) << alignment;
        EXPECT_LT(lit[3], 70) << alignment;
        if (alignment == 8) {
            EXPECT_GE(lit[2], 130) << "right aligned: the line ends at the box's right edge";
            EXPECT_GE(lit[3], 60) << "bottom aligned";
        } else {
            // The middle of the box is 20 + 120 / 2 = 80. The tolerance leaves room for glyph
            // margins and the style's shadow.
            EXPECT_NEAR((lit[0] + lit[2]) / 2, 80, 8) << "centred";
        }
    }
}

TEST_F(TextTest, ATallTextCentredInASmallerBoxStartsAboveIt) {
    Text text = parsed("<icon texture='Tall'/>");
    ASSERT_EQ(text.getHeight(video), 30u);
    context.beginFrame(40, 60);
    // The box is 25 high and the icon 30, so centring gives (25 - 30) / 2 = -2.5, rounded down to
    // -3. The icon covers rows 20 - 3 = 17 to 17 + 30 - 1 = 46.
    text.render(video, Vector(10.0f, 20.0f), Vector(8.0f, 25.0f), 4, 1.0f);
    const auto pixels = context.endFrame(40, 60);
    const std::vector<int> lit = litBounds(pixels, 40, 60);
    EXPECT_EQ(lit[1], 17) << "floor(-2.5) = -3 above the box";
    EXPECT_EQ(lit[3], 46);
    EXPECT_EQ(lit[0], 10);

    Text past = parsed("<icon texture='Tall'/>");
    context.beginFrame(40, 60);
    // An alignment of 9 puts the icon at the box's top left corner: columns 10 to 17 and rows 20
    // to 49, running past the bottom of the box.
    past.render(video, Vector(10.0f, 20.0f), Vector(8.0f, 25.0f), 9, 1.0f);
    EXPECT_EQ(litBounds(context.endFrame(40, 60), 40, 60), (std::vector<int>{10, 20, 17, 49})) << "9 draws as 0";
}

} // namespace
