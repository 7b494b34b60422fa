/*
 * Tests a text label: its size, wrapping and cutting, when its layout is rebuilt, its colour, its
 * handling of broken markup, cloning and hints inside the text. A label holds two texts: the
 * caption as it was set, and the shown text that the layout derives from it by wrapping and
 * cutting. Changes only mark the label as modified, and getDimension then does the layout, which
 * is why many tests call it and drop the result before they read the shown text. Expected sizes
 * are measured from separate Text objects with the testbed's fonts.
 */
#include "engine/GUI/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/Core/Exception.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/String.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::Label;
using orvek::video::Text;
using guitesting::GLTestbed;

// Long enough to need several lines at the widths of 90 and 100 used below, and free of markup, so
// that the caption itself is a single line.
const std::string LONG_CAPTION = "The quick brown fox jumps over the lazy dog again and again and again";

// Texts measured with the data set's fonts, with the default style, as a label shows them.
class LabelTest : public ::testing::Test {
protected:
    unsigned int width(const std::string& markup) {
        // A Text of its own, so the expected value does not come from the label that is being
        // tested.
        Text text(markup);
        text.parse(*bed.video);
        return text.getMaxLineWidth(*bed.video);
    }
    unsigned int height(const std::string& markup) {
        Text text(markup);
        text.parse(*bed.video);
        return text.getHeight(*bed.video);
    }
    // The GUI takes over the label and the test keeps the plain pointer. All labels lie at (0, 0),
    // which does no harm because nothing is drawn.
    Label* label(const Vector& dimension, const std::string& caption) {
        Label* made =
            bed.gui->addChild(bed.gui->getFactory().createLabel(Vector(0.0f, 0.0f), dimension, Text(caption)));
        return made;
    }
    // Gives the text of the last layout; after a change it is current only once getDimension has
    // run.
    static std::string shown(const Label& label) { return label.getShownText().toString(); }

    GLTestbed bed;
};

TEST_F(LabelTest, AnEmptyLabelSizesToNothingOrItsMinimum) {
    auto* empty = new Label(*bed.gui);
    bed.gui->addChild(empty);
    EXPECT_EQ(empty->getDimension(), Vector(0.0f, 0.0f));
    auto* minimal = new Label(*bed.gui);
    bed.gui->addChild(minimal);
    minimal->setMinDimension(Vector(20.0f, 8.0f));
    EXPECT_EQ(minimal->getDimension(), Vector(20.0f, 8.0f));
}

TEST_F(LabelTest, OnlyAnExactlyZeroDimensionMakesTheLabelAutoSized) {
    // The two vectors differ only in the fourth component. With 1, the value that Vector(0, 0)
    // also has, the label sizes itself and cuts words; with 0 it keeps a fixed width of 0.
    Label* automatic = label(Vector(0.0f, 0.0f, 0.0f, 1.0f), "Hello");
    Label* fixed = label(Vector(0.0f, 0.0f, 0.0f, 0.0f), "Hello");
    EXPECT_TRUE(automatic->isAutoSize());
    EXPECT_TRUE(automatic->isWordCut());
    EXPECT_FALSE(fixed->isAutoSize());
    EXPECT_FALSE(fixed->isWordCut());
    EXPECT_EQ(automatic->getDimension(), Vector(float(width("Hello")), float(height("Hello"))));
    EXPECT_EQ(fixed->getDimension().getX(), 0.0f);
}

TEST_F(LabelTest, AutoSizeWrapsAtTheMaximumWidthAndHonoursTheMinimum) {
    const unsigned int full = width(LONG_CAPTION);
    // Guards the line count below: more than 250 pixels of text cannot fit on two lines of 100.
    ASSERT_GT(full, 250u);
    Label* wrapped = label(Vector(0.0f, 0.0f), LONG_CAPTION);
    wrapped->setMaxDimension(Vector(100.0f, 0.0f));
    const Vector size = wrapped->getDimension();
    EXPECT_LE(size.getX(), 100.0f);
    // The label shrinks to its widest wrapped line and does not simply take the maximum of 100.
    EXPECT_EQ(size.getX(), float(wrapped->getShownText().getMaxLineWidth(*bed.video)));
    EXPECT_GT(wrapped->getShownText().getLines().size(), 2u);
    EXPECT_EQ(size.getY(), float(wrapped->getShownText().getHeight(*bed.video)));
    // Wrapping must leave the caption alone, as a later layout starts from it again.
    EXPECT_EQ(wrapped->getCaption().getLines().size(), 1u);

    Label* raised = label(Vector(0.0f, 0.0f), LONG_CAPTION);
    raised->setMaxDimension(Vector(100.0f, 0.0f));
    // The minimum lies just under the maximum: the text still wraps at 100, and the narrower
    // result is then raised to 99.
    raised->setMinDimension(Vector(99.0f, 0.0f));
    EXPECT_EQ(raised->getDimension().getX(), 99.0f);

    // Without a maximum width an auto-sized label never wraps.
    Label* wide = label(Vector(0.0f, 0.0f), LONG_CAPTION);
    EXPECT_EQ(wide->getDimension().getX(), float(full));
    EXPECT_EQ(wide->getShownText().getLines().size(), 1u);
}

TEST_F(LabelTest, TheMaximumHeightWinsOverTheMinimum) {
    const std::string caption = "one<br/>two<br/>three";
    const float tall = float(height(caption));
    Label* limited = label(Vector(0.0f, 0.0f), caption);
    // The two limits contradict each other around the natural height. The minimum alone would give
    // tall + 10, but the result must be tall - 10, so the maximum has the last word.
    limited->setMaxDimension(Vector(0.0f, tall - 10.0f));
    limited->setMinDimension(Vector(0.0f, tall + 10.0f));
    EXPECT_EQ(limited->getDimension().getY(), tall - 10.0f);
}

TEST_F(LabelTest, WordCutShortensOnlyTheLastLine) {
    const std::string longLine = "A line that is much too wide for the label";
    struct Case {
        std::string caption;
        bool cut;
    };
    // The same wide line stands first once and last once. Only as the last line may it end in
    // dots; as the first it stays too wide for the 80 pixels.
    const std::vector<Case> cases = {
        {longLine + "<br/>short", false},
        {"short<br/>" + longLine, true},
    };
    for (const Case& c : cases) {
        Label* cutting = label(Vector(80.0f, 40.0f), c.caption);
        cutting->setWordCut(true);
        // Called for its effect: it runs the layout that setWordCut made necessary.
        cutting->getDimension();
        const Text::Lines& lines = cutting->getShownText().getLines();
        ASSERT_EQ(lines.size(), 2u) << c.caption;
        const std::string last = Text(lines.back()).toString();
        // The length is checked first because size() - 3 is unsigned and would wrap around for a
        // last line of fewer than three characters.
        EXPECT_EQ(last.size() >= 3 && last.substr(last.size() - 3) == "...", c.cut) << last;
        if (c.cut) {
            EXPECT_LT(lines.back().getWidth(*bed.video), 80u);
        }
        // The caption itself keeps the full text.
        EXPECT_EQ(cutting->getCaption().getLines().size(), 2u);
        // With cutting off, the full text must come back, which works only if the layout starts
        // from the caption and not from the text already cut.
        cutting->setWordCut(false);
        cutting->getDimension();
        EXPECT_EQ(shown(*cutting), cutting->getCaption().toString());
    }
}

TEST_F(LabelTest, WrapAndCutDropNoLineWhenTheLabelIsTooLow) {
    // A height of 10 is far too low for the wrapped text. Lines beyond it are kept rather than
    // dropped, each within the width of 90, and the fixed size does not grow.
    Label* low = label(Vector(90.0f, 10.0f), LONG_CAPTION);
    low->setWordWrap(true);
    low->setWordCut(true);
    low->getDimension();
    const Text::Lines& lines = low->getShownText().getLines();
    EXPECT_GT(lines.size(), 3u);
    for (const Text::Line& line : lines) {
        EXPECT_LE(line.getWidth(*bed.video), 90u);
    }
    EXPECT_EQ(low->getDimension(), Vector(90.0f, 10.0f));
}

TEST_F(LabelTest, LayoutIsRebuiltOnlyAfterAChange) {
    Label* fixed = label(Vector(90.0f, 20.0f), "Hello");
    // Does the first layout and so clears the modified flag, which the checks after it rely on.
    fixed->getDimension();
    EXPECT_FALSE(fixed->isModified());
    // Setting the value it already has must not cost a new layout, while the change from 90 to 91
    // further down must.
    fixed->setDimension(Vector(90.0f, 20.0f));
    EXPECT_FALSE(fixed->isModified());
    fixed->setDimension(Vector(91.0f, 20.0f));
    EXPECT_TRUE(fixed->isModified());
    fixed->getDimension();
    fixed->setStringStyle(fixed->getStringStyle());
    EXPECT_FALSE(fixed->isModified());
    // The alignment does change here, but it needs no new line breaks, so the layout stays valid.
    fixed->setAlignment(orvek::core::Alignment::CENTER);
    EXPECT_FALSE(fixed->isModified());

    Label* automatic = label(Vector(0.0f, 0.0f), "Hello");
    automatic->getDimension();
    // An auto-sized label takes its size from its text, so a dimension set from outside gives no
    // reason for a new layout.
    automatic->setDimension(Vector(5.0f, 5.0f));
    EXPECT_FALSE(automatic->isModified());
}

TEST_F(LabelTest, SetColourRecoloursTheShownTextAtOnce) {
    Label* wrapped = label(Vector(90.0f, 100.0f), LONG_CAPTION);
    wrapped->setWordWrap(true);
    // The layout comes first, so that the shown text is already split into lines of its own. The
    // colour then has to reach those lines directly, with no further layout to carry it over from
    // the caption.
    wrapped->getDimension();
    ASSERT_GT(wrapped->getShownText().getLines().size(), 1u);
    const orvek::core::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    wrapped->setColor(red);
    EXPECT_FALSE(wrapped->isModified());
    for (const Text::Line& line : wrapped->getShownText().getLines()) {
        for (const auto& item : line.getItems()) {
            // A line holds items of a common base type; this text has no markup, so each item must
            // turn out to be a string, and a null would stop the test before the style is read.
            const auto* string = dynamic_cast<const orvek::video::String*>(item.get());
            ASSERT_NE(string, nullptr);
            EXPECT_EQ(string->getStyle().getColor(), red);
        }
    }
}

TEST_F(LabelTest, MarkupThatDoesNotParseIsShownAsWritten) {
    // The style name is unknown, so parsing fails and the tag itself becomes visible text. The
    // label still gets a width.
    Label* broken = label(Vector(0.0f, 0.0f), "a <style name='Nothing'/>b");
    EXPECT_EQ(broken->getCaption().toString(), "a <style name='Nothing'/>b");
    EXPECT_GT(broken->getDimension().getX(), 0.0f);
    // Text from outside goes in as it is written.
    broken->setCaption(Text::fromPlainText("<br/>x"), false);
    EXPECT_EQ(broken->getCaption().getLines().size(), 1u);
    // A style, unlike a caption, has no plain text to fall back on, so the failure reaches the
    // caller as an exception.
    EXPECT_THROW(broken->setStringStyle(std::string("<style name='Nothing'/>")), orvek::core::Exception);
}

TEST_F(LabelTest, MarkupThatDoesNotParseIsShownCutToItsFirstCharacters) {
    // A long text whose markup does not parse is shown as written, but only
    // its first characters, whole ones.
    const std::string unknown = "<style name='Nothing'/>";
    // Starts with one character of two bytes in UTF-8, to tell characters from bytes. The
    // unparsable tag stands at the very end, beyond the part that is kept.
    const std::string written = "\xC3\xA9" + std::string(6000, 'x') + unknown;
    // Of a fixed size wide enough for every character, so that the case neither
    // wraps nor cuts thousands of characters in one word.
    Label* broken = label(Vector(1.0e6f, 20.0f), written);
    // The limit counts characters: the first takes two bytes and the others one each, so
    // PLAIN_CAPTION_MAX characters are PLAIN_CAPTION_MAX + 1 bytes. A cut by bytes would come out
    // one short.
    EXPECT_EQ(broken->getCaption().toString(), written.substr(0, Label::PLAIN_CAPTION_MAX + 1));
    // A caption of just that many characters is shown whole.
    const std::string whole = std::string(Label::PLAIN_CAPTION_MAX - unknown.size(), 'x') + unknown;
    // Plain ASCII filled up to exactly PLAIN_CAPTION_MAX characters, the tag included. This is the
    // upper edge at which nothing may be lost.
    broken->setCaption(Text(whole), true);
    EXPECT_EQ(broken->getCaption().toString(), whole);
}

TEST_F(LabelTest, ACloneShowsTheFullCaptionUntilItsFirstLayout) {
    Label* wrapped = label(Vector(90.0f, 100.0f), LONG_CAPTION);
    wrapped->setWordWrap(true);
    wrapped->getDimension();
    // The clone is not handed to the GUI, so the unique_ptr deletes it.
    std::unique_ptr<Label> copy(static_cast<Label*>(wrapped->clone()));
    EXPECT_EQ(copy->getShownText().getLines().size(), 1u);
    // The clone's first layout must wrap in the same way as the source, so the wrap setting and
    // the width have to be copied too.
    copy->getDimension();
    EXPECT_EQ(shown(*copy), shown(*wrapped));
}

TEST_F(LabelTest, HoveringAnItemWithAHintGivesTheLabelThatHint) {
    Label* hinted = label(Vector(0.0f, 0.0f), "<hint>first help</hint>Alpha<hint></hint> and plain");
    hinted->getDimension();
    // Set by hand, as this test draws nothing. The box reaches from (0, 0) to (320, 200) and so
    // contains the first pointer positions.
    bed.gui->setClipBoxField(orvek::core::Box(Vector(0.0f, 0.0f), Vector(320.0f, 200.0f)));
    // Sends one mouse move through the input chain by hand. The order matters: the event is
    // queued, taken up by the event manager, applied to the mouse, and only then does the label
    // look at the mouse in handle.
    const auto move = [&](int x) {
        orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
        event.setMousePositionX(x);
        event.setMousePositionY(5);
        bed.input->getEventManager()->add(event);
        bed.input->getEventManager()->hasNext(*bed.input->getKeyboard());
        bed.input->getMouse()->update();
        hinted->handle();
    };
    // Both positions lie at the very start of the text, over the item that carries the hint.
    move(2);
    move(3);
    ASSERT_NE(hinted->getHint(), nullptr);
    // The hint given as a string in the markup arrives as a label of its own, whose caption can be
    // read back.
    auto* hint = dynamic_cast<Label*>(hinted->getHint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getCaption().toString(), "first help");
    // An item without a hint keeps the earlier one.
    move(static_cast<int>(hinted->getDimension().getX()) - 2);
    // Compares pointers: it must be the same hint object, not a new one with equal text.
    EXPECT_EQ(hinted->getHint(), hint);
}

} // namespace
