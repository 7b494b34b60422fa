/*
 * Checks how a text field shares its height between a label and a scroll bar. A text that fits
 * keeps the full width and its own alignment; a taller one brings up the bar, narrows the inner
 * field and is aligned to the top. Only the lines touching the scrolled window reach the label,
 * whose position and height make up for a first line that is partly hidden. Two further tests
 * cover markup that is refused and plain text that looks like markup.
 */
#include "engine/GUI/TextField.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Exception.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::TextField;

// Text fields 200 by 100 at (50, 50); the margin of 4 leaves a view 92 high.
class TextFieldTest : public widgettesting::WidgetTest {
protected:
    // The raw pointer is taken before ownership moves to the root; it stays usable for the whole
    // test because the root is destroyed only in TearDown.
    TextField* makeField() {
        auto ownedField = root().getFactory().createTextField();
        TextField* field = ownedField.get();
        field->setPosition(Vector(50.0f, 50.0f));
        field->setDimension(Vector(200.0f, 100.0f));
        root().addChild(std::move(ownedField));
        return field;
    }
    // Each call appends one line, so the text numbered i ends up at line index i when the field
    // starts empty. The scrolling test relies on that match.
    void addLines(TextField& field, unsigned int count) {
        for (unsigned int i = 0; i < count; ++i) {
            field.add(orvek::video::Text::fromPlainText("line " + std::to_string(i)), false);
        }
    }
    // Measures the first line and lets it stand for all of them, which holds while the lines share
    // one style. The field must hold at least one line, since front() of an empty list is
    // undefined.
    unsigned int lineHeight(const TextField& field) {
        return field.getText().getLines().front().getHeight(videoModule());
    }
};

TEST_F(TextFieldTest, AShortTextKeepsTheWholeFieldAndItsAlignment) {
    TextField* field = makeField();
    // 100 less the margin of 4 above and below, already set before any text is added.
    EXPECT_EQ(field->getScrollBar()->getVisibleLength(), 92u);
    field->setAlignment(orvek::core::Alignment::CENTER);
    field->set(orvek::video::Text("one line"), true);
    EXPECT_FALSE(field->getScrollBar()->isVisible());
    EXPECT_EQ(field->getField()->getDimension(), Vector(200.0f, 100.0f));
    EXPECT_EQ(field->getLabel()->getAlignment(), 4u);
    // The label loses the margin on both sides: 200 - 8 = 192 and 100 - 8 = 92.
    EXPECT_EQ(field->getLabel()->getDimension(), Vector(192.0f, 92.0f));
}

TEST_F(TextFieldTest, ATallTextScrollsFromTheTopOfItsColumn) {
    TextField* field = makeField();
    field->setAlignment(orvek::core::Alignment::CENTER);
    // Thirty lines outgrow the view of 92 as soon as a line is 4 high: 30 * 4 = 120.
    addLines(*field, 30);
    EXPECT_TRUE(field->getScrollBar()->isVisible());
    // CENTER gave the label 4 for a short text; here it gives 1, the same column but the top row.
    EXPECT_EQ(field->getLabel()->getAlignment(), 1u);
    // The inner field gives up 18 of its 200 units to the bar, which starts at 184 and so leaves a
    // gap of 2.
    EXPECT_EQ(field->getField()->getDimension(), Vector(182.0f, 100.0f));
    EXPECT_EQ(field->getScrollBar()->getPosition(), Vector(184.0f, 0.0f));
    EXPECT_EQ(field->getScrollBar()->getTotalLength(), 30 * lineHeight(*field));
    // A change of alignment takes effect on the text already there, again reduced to the top of
    // its column.
    field->setAlignment(orvek::core::Alignment::BOTTOM_RIGHT);
    EXPECT_EQ(field->getLabel()->getAlignment(), 2u);
}

TEST_F(TextFieldTest, AddedTextsStartLinesOfTheirOwn) {
    TextField* field = makeField();
    // The first text added to an empty field gets no line break before it, so there is one line
    // and not two.
    field->add(orvek::video::Text("first"), true);
    EXPECT_EQ(field->getCaption().getLines().size(), 1u);
    // One break comes from the join and one from the markup: 1 + 2 = 3 lines.
    field->add(orvek::video::Text("second<br/>third"), true);
    EXPECT_EQ(field->getCaption().getLines().size(), 3u);
    EXPECT_EQ(field->getCaption().toString(), "first<br/>second<br/>third");
    field->clear();
    EXPECT_TRUE(field->getCaption().empty());
    EXPECT_FALSE(field->getScrollBar()->isVisible());
}

TEST_F(TextFieldTest, OnlyTheScrolledWindowIsHandedToTheLabel) {
    TextField* field = makeField();
    addLines(*field, 30);
    EXPECT_EQ(field->getScrollBar()->getScrolledLength(), 0u);
    const unsigned int h = lineHeight(*field);
    // With a height of 1, h / 2 would be 0 and no line would be cut by the upper edge.
    ASSERT_GT(h, 1u);
    // Half of line 1 is above the view: the label sits half a line higher.
    const unsigned int scrolled = h + h / 2;
    // The label is expected to follow at once; no update pass or message delivery comes between.
    field->getScrollBar()->setScrolledLength(scrolled);
    // For a line height of 20 the bar stands at 30 and the label at 20 - 30 = -10.
    EXPECT_EQ(field->getLabel()->getPosition(), Vector(0.0f, float(h) - float(scrolled)));
    const orvek::video::Text& shown = field->getLabel()->getCaption();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.getLine(0).toString(), "line 1");
    // Lines starting inside the window are shown whole; none after it.
    const unsigned int last = (scrolled + 92 - 1) / h;
    EXPECT_EQ(shown.getLines().size(), last);
    EXPECT_EQ(shown.getLine(unsigned(shown.getLines().size() - 1)).toString(), "line " + std::to_string(last));
    // A new text shows its top again.
    field->add(orvek::video::Text("more"), true);
    EXPECT_EQ(field->getScrollBar()->getScrolledLength(), 0u);
    EXPECT_EQ(field->getLabel()->getCaption().getLine(0).toString(), "line 0");
    field->getScrollBar()->scrollToEnd();
    const orvek::video::Text& end = field->getLabel()->getCaption();
    EXPECT_EQ(end.getLine(unsigned(end.getLines().size() - 1)).toString(), "more");
    // The label, lifted by the partly hidden first line, still holds the
    // last line whole: a label drops the lines that do not fit.
    unsigned int shownHeight = 0;
    for (const auto& line : end.getLines()) {
        shownHeight += line.getHeight(videoModule());
    }
    orvek::gui::Label& label = *field->getLabel();
    EXPECT_GE(label.getDimension().getY(), float(shownHeight));
    EXPECT_EQ(label.getPosition().getY() + label.getDimension().getY(), 92.0f);
}

TEST_F(TextFieldTest, BadMarkupKeepsTheCaptionItHad) {
    TextField* field = makeField();
    field->set(orvek::video::Text("first<br/>second"), true);
    // An unknown style, a negative size and an unclosed attribute.
    for (const char* bad : {"<style name='Nope'/>x", "<style size='-5'/>x", "<b x='1>"}) {
        // The text is built inside the checked statement, so the exception may come from parsing
        // it or from setting it. Either way both the caption and the laid-out lines must be the
        // earlier ones.
        EXPECT_THROW(field->set(orvek::video::Text(bad), true), orvek::core::Exception) << bad;
        EXPECT_EQ(field->getCaption().toString(), "first<br/>second") << bad;
        EXPECT_EQ(field->getText().getLines().size(), 2u) << bad;
    }
}

TEST_F(TextFieldTest, TextsFromPlayersAreNotReadAsMarkup) {
    TextField* field = makeField();
    field->add(orvek::video::Text::fromPlainText("<b>hi</b>"), false);
    // Read as markup, a style of this name throws, as the test above shows. Two lines at the end
    // mean that both texts were taken in literally.
    field->add(orvek::video::Text::fromPlainText("<style name='Nope'/>"), true);
    EXPECT_EQ(field->getCaption().getLines().size(), 2u);
}

} // namespace
