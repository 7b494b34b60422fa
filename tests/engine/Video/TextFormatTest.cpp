/*
 * Checks that values filled into a text format reach the screen as written, while the format
 * itself is read as markup. Each test fills the numbered places with the % operator, calls text()
 * and then parses the result, since the items of a line exist only after parsing. A plain string
 * argument becomes an item of its own that is marked plain; an argument that is already a Text
 * keeps its markup.
 */
#include "engine/Video/TextFormat.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Icon.h"
#include "engine/Video/String.h"
#include "tests/engine/Video/TextTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvek::core::Color;
using orvek::video::String;
using orvek::video::Text;
using orvek::video::TextFormat;
using orvek::video::TextItem;

// Each parsed line as its items, a string written "text" and, when plain, "=text".
std::vector<std::string> runs(const Text& text) {
    std::vector<std::string> lines;
    for (const auto& line : text.getLines()) {
        std::string written;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The type has to be tested first: an item may be an icon, and the cast to String is
            // valid only for a string.
            const bool plain = line[i].getType() == TextItem::STRING && static_cast<const String&>(line[i]).isPlain();
            written += (i > 0 ? "|" : "") + std::string(plain ? "=" : "") + line[i].toString();
        }
        lines.push_back(written);
    }
    return lines;
}

class TextFormatTest : public ::testing::Test {
protected:
    // The texture is registered before any parsing, so that the icons in the markup have something
    // to refer to.
    TextFormatTest() : video(*context) { context.addTexture("Icons/City", 16, 16); }

    videotesting::TextContext context;
    orvek::video::Video& video;
};

// The format is our markup; what fills it is shown as written, on the line it
// stands in, in the style in force where it stands.
TEST_F(TextFormatTest, PlainArgumentsNeverBecomeMarkup) {
    // An empty shape marks a format whose own markup is broken, so that parsing must throw.
    struct Case {
        const char* format;
        std::vector<std::string> arguments;
        std::vector<std::string> shape;
    };
    // The number picks the argument, so "%2% before %1%" swaps them. A doubled percent sign gives
    // one, while "%x%" and a lone sign stay as they are: with "5", the fourth format gives a plain
    // 5 followed by "% a turn, 100% and %x% %". Arguments without a place are ignored.
    const Case cases[] = {
        {"%1% has left the game.", {"<style color='Red'/>Bea"}, {"=<style color='Red'/>Bea| has left the game."}},
        {"%1% was destroyed by %2%%3%.",
         {"Scout<br/>", "</hint><icon texture='Icons/City'/>", ""},
         {"=Scout<br/>| was destroyed by |=</hint><icon texture='Icons/City'/>|."}},
        {"%2% before %1%", {"one", "two"}, {"=two| before |=one"}},
        {"%1%%% a turn, 100%% and %x% %", {"5"}, {"=5|% a turn, 100% and %x% %"}},
        {"Broken <b", {}, {}},
        {"A name\nwith %1%", {"line\nbreaks\r\tand tabs"}, {"A name\nwith |=line\nbreaks\r\tand tabs"}},
        {"<style color='Gray'/>%1%", {"<style name='Nothing'/>"}, {"=<style name='Nothing'/>"}},
        {"unused arguments", {"a", "b"}, {"unused arguments"}},
    };
    for (const Case& c : cases) {
        TextFormat format(c.format);
        for (const std::string& argument : c.arguments) {
            // The operator adds to the format itself, so its result can be dropped here.
            format % argument;
        }
        Text text = format.text();
        if (c.shape.empty()) {
            EXPECT_THROW(text.parse(video), orvek::core::Exception) << c.format << ": the format's markup is read";
            continue;
        }
        text.parse(video);
        EXPECT_EQ(runs(text), c.shape) << c.format;
    }

    // The line has three items: the argument, the space after it and the icon. The argument's tag
    // stays text, but it still takes its colour from the style opened before it.
    Text caption = (TextFormat("<style color='Red'/>%1% <icon texture='Icons/City'/>") % "<b>Bea").text();
    caption.parse(video);
    ASSERT_EQ(caption.getLines().size(), 1u);
    ASSERT_EQ(caption.getLines()[0].size(), 3u);
    EXPECT_EQ(static_cast<const String&>(caption.getLines()[0][0]).getStyle().getColor(), Color::RED)
        << "the format's style holds over the argument";
    EXPECT_EQ(caption.getLines()[0][2].getType(), TextItem::ICON);
}

TEST_F(TextFormatTest, RichArgumentsAreReadAndMissingOnesThrow) {
    // Filling one format with the result of another keeps "<Town>" plain through both. The space
    // of the outer format and the "near " of the inner one join into a single item, as both are
    // markup text in the same style.
    Text near = (TextFormat("near %1%") % "<Town>").text();
    Text line = (TextFormat("%1% %2%") % Text("<icon texture='Icons/City'/>") % near).text();
    line.parse(video);
    EXPECT_EQ(runs(line), (std::vector<std::string>{"<icon texture='Icons/City'/>| near |=<Town>"}));

    // A place with no argument is an error, even when others were filled, whereas a surplus
    // argument is not.
    EXPECT_THROW((TextFormat("%1% and %2%") % "one").text(), orvek::core::Exception);
    EXPECT_THROW(TextFormat("%1%").text(), orvek::core::Exception);
    EXPECT_TRUE(TextFormat("").text().empty());
}

} // namespace
