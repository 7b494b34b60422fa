/*
 * Drives a TextBox with pointer, key and character events and checks its caption, its shown text
 * and the messages it sends. A click on an enabled idle box starts input; Enter, Escape, a left
 * press or a Tab handled by a TabGroup ends it. During input the label shows the end of the text
 * followed by a bar as caret, while getCaption returns the text without caret, mask or cut. Typed
 * characters are checked against the match pattern, but pasted text is not. The TabGroup tests use
 * the same fixture to follow input from box to box.
 */
#include "engine/GUI/TextBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <boost/regex.hpp>

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TabGroup.h"
#include "engine/Input/Key.h"
#include "engine/Video/Display.h"
#include "engine/Video/Text.h"
#include "engine/Video/UTF32String.h"
#include "tests/engine/GUI/WidgetTesting.h"

#include <GLFW/glfw3.h>

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::gui::TextBox;
using widgettesting::Recorder;

using orvek::input::Key;

// The notifications of a text box, without the pointer messages of its base.
const std::vector<unsigned int> NOTIFICATIONS = {MessageType::ACTIVATED, MessageType::VALUE_CHANGED,
                                                 MessageType::SELECTED, MessageType::TEXT_EDITED,
                                                 MessageType::TAB_PRESSED};

// Changes ASCII letters only; other codes come back as they are.
int upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

class TextBoxTest : public widgettesting::WidgetTest {
protected:
    // A box of the skin's size (120 by 22) at (100, 100 + 40 * n).
    TextBox* makeBox(unsigned int n = 0) {
        auto ownedBox = root().getFactory().createTextBox();
        // Taken before the move below, which empties the unique_ptr. From then on the root owns
        // the box and the pointer merely refers to it.
        TextBox* box = ownedBox.get();
        box->setPosition(Vector(100.0f, 100.0f + 40.0f * float(n)));
        root().addChild(std::move(ownedBox));
        // Boxes made in one test share this log; where it matters, entries are told apart by their
        // sender.
        box->addReceiver(&log);
        return box;
    }
    void clickBox(unsigned int n = 0) {
        // Box n covers y from 100 + 40 * n over a height of 22, so this point lies 50 right and 10
        // down from its corner, inside it.
        moveTo(150.0f, 110.0f + 40.0f * float(n));
        press();
        release();
    }
    // Sends the character event without a key press. The two are separate inputs, and tapKey sends
    // no character.
    void typeCode(unsigned int code) {
        orvek::input::Event event(orvek::input::EventType::CHARACTER);
        event.setKeyboardCharacter(code);
        feed(event);
    }
    void typeText(const std::string& text) {
        // Goes byte by byte, so it suits ASCII text; other characters need typeCode with their
        // full code.
        for (unsigned char c : text) {
            typeCode(c);
        }
    }
    void tapKey(int key) {
        keyPress(key);
        keyRelease(key);
    }
    // Goes through the window's clipboard and replaces what was there. Control has to be down when
    // V is pressed and is released last.
    void paste(const std::string& clipboard) {
        glfwSetClipboardString(video->getDisplay()->getWindow(), clipboard.c_str());
        keyPress(Key::LEFT_CONTROL);
        tapKey(Key::V);
        keyRelease(Key::LEFT_CONTROL);
    }
    // What the label displays: it may include the caret, be masked or be cut at the front, unlike
    // the caption.
    static std::string shown(const TextBox& box) { return box.getLabel()->getCaption().toString(); }
    // Keeps order and repeats, so the result can be compared as a sequence.
    std::vector<unsigned int> notifications() const {
        std::vector<unsigned int> result;
        for (unsigned int type : log.types()) {
            for (unsigned int wanted : NOTIFICATIONS) {
                if (type == wanted) {
                    result.push_back(type);
                }
            }
        }
        return result;
    }

    Recorder log;
};

TEST_F(TextBoxTest, TypingThenEnterOrEscape) {
    struct Case {
        int key;
        std::vector<unsigned int> last;
    };
    const std::vector<Case> cases = {
        {Key::ENTER, {MessageType::VALUE_CHANGED, MessageType::SELECTED}},
        {Key::ESCAPE, {MessageType::VALUE_CHANGED}},  // keeps the text too, but confirms nothing
    };
    for (const Case& c : cases) {
        TextBox* box = makeBox();
        log.clear();
        clickBox();
        EXPECT_TRUE(box->isInput());
        EXPECT_EQ(shown(*box), "|");
        EXPECT_EQ(box->getCaption(), "");
        typeCode('a');
        EXPECT_EQ(shown(*box), "a|");
        EXPECT_EQ(box->getCaption(), "a");
        typeCode('b');
        EXPECT_EQ(shown(*box), "ab|");
        tapKey(c.key);
        EXPECT_FALSE(box->isInput());
        EXPECT_EQ(shown(*box), "ab");
        EXPECT_EQ(box->getCaption(), "ab");
        // One activation, then one edit for each of the two letters; the case adds what the
        // closing key sends.
        std::vector<unsigned int> expected = {MessageType::ACTIVATED, MessageType::TEXT_EDITED,
                                              MessageType::TEXT_EDITED};
        expected.insert(expected.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(notifications(), expected) << c.key;
        // Removing the box gives it back to the test, which must delete it. The next case puts its
        // box in the same place, and the click should meet that one.
        root().removeChild(box);
        delete box;
    }
}

TEST_F(TextBoxTest, EndingInputTrimsAndReplaces) {
    TextBox* box = makeBox();
    box->setReplaceRegEx(boost::regex(" +"), "_");
    clickBox();
    typeText("  two  words   ");
    tapKey(Key::ENTER);
    // Trimming comes before replacing: in the other order the outer spaces would turn into
    // underscores and survive as "_two_words_".
    EXPECT_EQ(box->getCaption(), "two_words");
    // An invalid or empty pattern is not applied.
    box->setReplaceRegEx(boost::regex("(", boost::regex::no_except), "x");
    // With no_except, boost yields an invalid regex object where it would otherwise throw. Input
    // continues from the present caption, so the typed text is appended and its last space
    // trimmed.
    box->beginInput();
    typeText(" (a) ");
    box->endInput();
    EXPECT_EQ(box->getCaption(), "two_words (a)");
}

TEST_F(TextBoxTest, TheMatchPatternFiltersTypingButNotPasting) {
    TextBox* box = makeBox();
    // The pattern is held against the whole text that would result, not against the single
    // character.
    box->setMatchRegEx(boost::regex("\\d{0,3}"));
    clickBox();
    log.clear();
    // 1 and 2 pass, "12x" is refused, 3 gives "123", and "1234" is too long. The three accepted
    // characters make three edits.
    typeText("12x34");
    EXPECT_EQ(box->getCaption(), "123");
    EXPECT_EQ(log.count(MessageType::TEXT_EDITED), 3u);
    paste("");
    EXPECT_EQ(box->getCaption(), "123");
    // A paste counts as an edit even when the caption stays at "123".
    EXPECT_EQ(log.count(MessageType::TEXT_EDITED), 4u);
    paste("ab");
    EXPECT_EQ(box->getCaption(), "123ab");
    EXPECT_EQ(shown(*box), "123ab|");
    // Control+V without V pressed again changes nothing.
    keyPress(Key::LEFT_CONTROL);
    // With Control held the character is dropped; pasting depends on the press of the V key.
    typeCode('v');
    keyRelease(Key::LEFT_CONTROL);
    EXPECT_EQ(box->getCaption(), "123ab");
}

TEST_F(TextBoxTest, TheTransformationAppliesToTypingPastingAndCaptions) {
    TextBox* box = makeBox();
    box->setTransformation(&upper);
    // A caption set by code is converted at once, without input.
    box->setCaption(orvek::video::Text("set"));
    EXPECT_EQ(box->getCaption(), "SET");
    clickBox();
    typeText("ty");
    paste("pa");
    EXPECT_EQ(box->getCaption(), "SETTYPA");
    // A null function turns the conversion off. Text already converted stays as it is.
    box->setTransformation(nullptr);
    typeText("x");
    EXPECT_EQ(box->getCaption(), "SETTYPAx");
}

TEST_F(TextBoxTest, TypedAndPastedCharactersFollowOneRuleAndBackspaceRemovesWholeCharacters) {
    struct Case {
        char32_t code;
        bool kept;
    };
    // The printable characters up to U+017F, the last the interface font draws.
    const std::vector<Case> cases = {
        {U'a', true},    {U'\u00E9', true},  {U'\u0100', true}, {U'\u017F', true}, {U'\u0180', false},
        {U'\U0001F600', false}, {U'\n', false}, {U'\u0085', false}, {U'\u00A0', true},
    };
    TextBox* typed = makeBox(0);
    TextBox* pasted = makeBox(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned int>(c.code));
        // UTF-8 form of the code point, used both for the clipboard and for the expected caption.
        const std::string character = orvek::video::UTF32String(static_cast<unsigned int>(c.code)).toString();
        const std::string expected = c.kept ? "x" + character : "x";
        // Starts each case from "x", so a refused character leaves exactly that.
        typed->setCaption(orvek::video::Text("x"));
        clickBox(0);
        typeCode(static_cast<unsigned int>(c.code));
        EXPECT_EQ(typed->getCaption(), expected) << "typed";
        // Input has to end here, since a click on a box still in input would end it and not start
        // it. The caption is checked first because ending input trims.
        tapKey(Key::ENTER);
        pasted->setCaption(orvek::video::Text("x"));
        clickBox(1);
        paste(character);
        EXPECT_EQ(pasted->getCaption(), expected) << "pasted";
        tapKey(Key::ENTER);
    }

    TextBox* box = makeBox(2);
    clickBox(2);
    log.clear();
    // 0x180 and 0x1F600 lie beyond the range and are refused, which leaves four edits out of six
    // codes.
    for (unsigned int code : {unsigned('a'), 0x180u, 0x1F600u, 0xE9u, 0x17Fu, unsigned('b')}) {
        typeCode(code);
    }
    // The two accented characters take two bytes each. The literal is split so that the b is not
    // read as another digit of the hex escape before it.
    EXPECT_EQ(box->getCaption(), "a\xC3\xA9\xC5\xBF"
                                 "b");
    EXPECT_EQ(log.count(MessageType::TEXT_EDITED), 4u);
    // Three presses remove b, U+017F and U+00E9. Removing single bytes would leave "a" and the two
    // bytes of U+00E9.
    tapKey(Key::BACKSPACE);
    tapKey(Key::BACKSPACE);
    tapKey(Key::BACKSPACE);
    EXPECT_EQ(box->getCaption(), "a");
    tapKey(Key::BACKSPACE);
    EXPECT_EQ(shown(*box), "|");
    log.clear();
    tapKey(Key::BACKSPACE);
    EXPECT_EQ(shown(*box), "|");
    // Backspace with nothing to remove sends no message at all.
    EXPECT_TRUE(log.received.empty());
}

TEST_F(TextBoxTest, TheTailShownIsTheLongestThatFits) {
    TextBox* box = makeBox();
    const orvek::gui::Label& label = *box->getLabel();
    const float maxWidth = label.getMaxDimension().getX();
    // Texts of mixed widths, so that the cut falls on different glyphs.
    for (const std::string& text :
         std::vector<std::string>{std::string(40, 'm') + "END", std::string(50, 'i') + "Wide", std::string(22, 'W')}) {
        SCOPED_TRACE(text);
        box->setCaption(orvek::video::Text(text));
        const std::string tail = shown(*box);
        // Makes sure that the text was cut; it also keeps the subtraction further down from
        // wrapping around.
        ASSERT_LT(tail.size(), text.size());
        // Measures with the label's effective style, because the width depends on it.
        auto width = [&](const std::string& part) {
            orvek::video::Text measured = orvek::video::Text::fromPlainText(part);
            measured.addStringStyle(label.getEffectiveStringStyle());
            return static_cast<float>(measured.getMaxLineWidth(videoModule()));
        };
        EXPECT_LE(width(tail), maxWidth);
        // Takes one character more from the front. The texts are ASCII, so byte counts and
        // character counts agree.
        EXPECT_GT(width(text.substr(text.size() - tail.size() - 1)), maxWidth) << "one glyph more would not fit";
    }
}

TEST_F(TextBoxTest, MaskingCoversTheCaretsPlace) {
    TextBox* box = makeBox();
    box->setCaption(orvek::video::Text("abc"));
    box->setMasked(true);
    // Setting the mask does not touch the label yet; the refresh below does.
    EXPECT_EQ(shown(*box), "abc");
    box->refresh();
    EXPECT_EQ(shown(*box), "***");
    clickBox();
    // The three characters are masked, the caret behind them is not.
    EXPECT_EQ(shown(*box), "***|");
    EXPECT_EQ(box->getCaption(), "abc");
}

TEST_F(TextBoxTest, ALongTextKeepsItsEndInView) {
    TextBox* box = makeBox();
    const std::string text = std::string(60, 'm') + "END";
    box->setCaption(orvek::video::Text(text));
    const std::string idle = shown(*box);
    EXPECT_LT(idle.size(), text.size());
    // The cut removes characters from the front, so what is shown is a suffix of the text.
    EXPECT_EQ(text.substr(text.size() - idle.size()), idle);
    // The label may use 112 of the box's 120 units.
    EXPECT_LE(box->getLabel()->getDimension().getX(), 112.0f);
    clickBox();
    const std::string editing = shown(*box);
    // The caret needs room as well, yet the end of the text stays visible before it.
    EXPECT_EQ(editing.substr(editing.size() - 4), "END|");
}

TEST_F(TextBoxTest, ALeftPressAnywhereEndsInputAndGoesOn) {
    TextBox* box = makeBox();
    // The root owns the component; it covers 300 to 350 on both axes, so the press at (320, 320)
    // hits it and misses the box.
    orvek::gui::Component* other =
        root().addChild(root().getFactory().createComponent(Vector(300.0f, 300.0f), Vector(50.0f, 50.0f)));
    Recorder otherLog;
    other->addReceiver(&otherLog);
    clickBox();
    moveTo(320.0f, 320.0f);
    press();
    // Checked before the release: the press alone ends input, and the component beneath still
    // receives it.
    EXPECT_FALSE(box->isInput());
    EXPECT_EQ(otherLog.count(MessageType::PRESSED), 1u);
    release();
    // A press on the box itself ends input and does not start it again.
    clickBox();
    EXPECT_TRUE(box->isInput());
    clickBox();
    EXPECT_FALSE(box->isInput());
    // Keys typed while idle are not taken.
    typeText("z");
    EXPECT_EQ(box->getCaption(), "");
}

TEST_F(TextBoxTest, ADisabledBoxIgnoresPressesAndIsGreyed) {
    TextBox* box = makeBox();
    box->setEnabled(false);
    EXPECT_EQ(box->getLabel()->getStringStyle().getColor(), orvek::core::Color::DARKGRAY);
    clickBox();
    EXPECT_FALSE(box->isInput());
    box->setEnabled(true);
    // Enabling has to bring back the text colour, not just the reaction to clicks.
    EXPECT_EQ(box->getLabel()->getStringStyle().getColor(), orvek::core::Color::WHITE);
    clickBox();
    EXPECT_TRUE(box->isInput());
}

TEST_F(TextBoxTest, TheInfoCaptionStandsBesideTheText) {
    TextBox* box = makeBox();
    box->setCaption(orvek::video::Text("text"));
    box->setInfoCaption(orvek::video::Text("info"));
    box->setInfoAlignment(orvek::core::Alignment::CENTER_LEFT);
    orvek::gui::Label* info = box->getInfoLabel();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(info, nullptr);
    const float infoWidth = info->getDimension().getX();
    EXPECT_GT(infoWidth, 0.0f);
    // On the left, the info label comes first, then a gap of 4, then the text. An info width of 30
    // would put the text at 34 and leave it 112 - 30 - 4 = 78.
    EXPECT_EQ(box->getLabel()->getPosition().getX(), infoWidth + 4.0f);
    EXPECT_EQ(box->getLabel()->getMaxDimension().getX(), 112.0f - infoWidth - 4.0f);
    box->setInfoAlignment(orvek::core::Alignment::CENTER);
    const orvek::gui::Label* label = box->getLabel();
    // Centred, the info label follows the text and starts 4 after its right edge.
    EXPECT_EQ(info->getPosition().getX(),
              label->getPosition().getX() + box->getLabel()->getDimension().getX() + 4.0f);
}

// Adds nothing to the fixture; the separate name groups the Tab tests in a suite of their own.
class TabGroupTest : public TextBoxTest {};

TEST_F(TabGroupTest, TabMovesInputAroundTheGroup) {
    std::vector<TextBox*> boxes = {makeBox(0), makeBox(1), makeBox(2)};
    orvek::gui::TabGroup group;
    for (TextBox* box : boxes) {
        group.add(box);
    }
    // Added a second time, the first box must not disturb the order 0, 1, 2, 0 checked below.
    group.add(boxes[0]);
    boxes[1]->setEnabled(false);
    clickBox(0);
    tapKey(Key::TAB);
    // A disabled box takes input that the group moves into it.
    EXPECT_FALSE(boxes[0]->isInput());
    EXPECT_TRUE(boxes[1]->isInput());
    tapKey(Key::TAB);
    EXPECT_TRUE(boxes[2]->isInput());
    // Drops the earlier moves, so that the log holds only the step from the last box back to the
    // first.
    log.clear();
    tapKey(Key::TAB);
    EXPECT_TRUE(boxes[0]->isInput());
    EXPECT_FALSE(boxes[2]->isInput());
    // The old box reports the Tab and ends its input before the new one starts. VALUE_CHANGED is
    // sent although nothing was typed.
    const std::vector<std::pair<const orvek::core::Messenger*, unsigned int>> expected = {
        {boxes[2], MessageType::TAB_PRESSED}, {boxes[2], MessageType::VALUE_CHANGED},
        {boxes[0], MessageType::ACTIVATED}};
    std::vector<std::pair<const orvek::core::Messenger*, unsigned int>> got;
    for (const auto& entry : log.received) {
        // Left out, as the test is about the order of the handover.
        if (entry.second != MessageType::BRING_TO_FRONT) {
            got.push_back(entry);
        }
    }
    EXPECT_EQ(got, expected);
    // The Tab is consumed: nothing was typed.
    EXPECT_EQ(boxes[0]->getCaption(), "");
}

TEST_F(TabGroupTest, ASingleMemberRestartsItsOwnInput) {
    TextBox* box = makeBox();
    orvek::gui::TabGroup group;
    group.add(box);
    clickBox();
    typeCode('q');
    // Removes the activation and the edit made by the click and the typed letter.
    log.clear();
    tapKey(Key::TAB);
    EXPECT_TRUE(box->isInput());
    // The next member is the box itself, so its input ends and begins again: VALUE_CHANGED comes
    // before the new ACTIVATED.
    EXPECT_EQ(notifications(), (std::vector<unsigned int>{MessageType::TAB_PRESSED, MessageType::VALUE_CHANGED,
                                                          MessageType::ACTIVATED}));
    // The text survives the restart, and the Tab adds no character to it.
    EXPECT_EQ(box->getCaption(), "q");
}

} // namespace
