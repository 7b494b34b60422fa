/*
 * Edits a single line at its end, keeping the caret as the last character of the stored string
 * while input runs. handle first looks for what ends input or passes it on by Tab, then leaves the
 * event to handleInput, which changes the text. A change to the text is followed by refresh, which
 * cuts the string to the part that fits the label and places the info label beside it. Code that
 * extends the text during input has to take the caret off first and put it back after.
 */
#include "engine/GUI/TextBox.h"

#include <cmath>
#include <locale>

#include <boost/regex.hpp>

#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/GlyphCoverage.h"
#include "engine/Core/Message.h"
#include "engine/Core/RegEx.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Skin.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Display.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "engine/Video/UTF32String.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Vector;
using orvek::input::Key;
using orvek::video::UTF32String;

namespace {

const char CARET = '|';

// What the box stores, whether typed, pasted or set: the characters the
// fonts draw. Control characters (a pasted line break, say) are left out.
bool isAccepted(int code) { return code >= 0 && orvek::core::GlyphCoverage::isDrawn(static_cast<char32_t>(code)); }

bool isValid(const boost::regex& pattern) {
    return !pattern.empty() && pattern.status() == 0;
}

} // namespace

// Held through a pointer, so the header gets by with the forward declaration of boost::regex. The
// destructor is defined in this file because the type has to be complete there.
struct TextBox::Patterns {
    boost::regex match;
    boost::regex replace;
    std::string replacement;
};

TextBox::TextBox(GUI& gui, const Vector& position, const Vector& dimension, const std::string& text)
    : Field(gui, position, dimension, nullptr), text(text), patterns(std::make_unique<Patterns>()) {
    setContentMargin(Vector(4.0f, 0.0f));
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(""));
    // Taken before the move below empties ownedLabel; from then on this pointer is how the box
    // reaches its label.
    label = ownedLabel.get();
    label->setMaxDimension(getContent().getDimension());
    label->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    label->setInteractive(false);
    addChild(std::move(ownedLabel));
    refresh();
    // The box receives its own messages; without this its PRESSED would not reach onMessage and a
    // press would not start input.
    addReceiver(this);
}

TextBox::~TextBox() = default;

Vector TextBox::getDefaultDimension() {
    return Vector(Skin::getActive().getValue<std::string>("textBox.<xmlattr>.dimension"));
}

void TextBox::beginInput() {
    // A second call would append a second caret, and endInput takes off only one.
    if (input) {
        return;
    }
    input = true;
    text += CARET;
    refresh();
    bringToFront();
    sendMessage(MessageType::ACTIVATED, nullptr);
}

void TextBox::endInput() {
    if (!input) {
        return;
    }
    input = false;
    // The caret goes first, since the trim would stop at it: "  ab |" becomes "  ab ", then begin
    // is 2 and end is 4, which leaves "ab".
    removeLastCharacter();
    const std::locale& classic = std::locale::classic();
    std::size_t begin = 0;
    // In the classic locale no byte of a multi-byte UTF-8 character counts as a space, so the trim
    // cannot cut through one.
    while (begin < text.size() && std::isspace(text[begin], classic)) {
        ++begin;
    }
    std::size_t end = text.size();
    // Stopping at begin turns a text of nothing but spaces into an empty one.
    while (end > begin && std::isspace(text[end - 1], classic)) {
        --end;
    }
    text = text.substr(begin, end - begin);
    // Works on the trimmed text; spaces that the replacement brings in are not trimmed again.
    if (isValid(patterns->replace)) {
        text = orvek::core::RegEx::replace(text, patterns->replace, patterns->replacement);
    }
    refresh();
    // Sent at each end of input, even when the text is the same as before. Escape ends input this
    // way too, and the edits are kept.
    sendMessage(MessageType::VALUE_CHANGED, nullptr);
}

std::string TextBox::getCaption() const {
    // Outside input mode a "|" at the end belongs to the text and stays.
    if (input && !text.empty() && text.back() == CARET) {
        return text.substr(0, text.size() - 1);
    }
    return text;
}

void TextBox::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == this && message.getType() == MessageType::PRESSED && !input && enabled) {
        beginInput();
    }
}

std::string TextBox::transform(const std::string& value) const {
    const UTF32String codePoints(value);
    UTF32String result(U"");
    for (char32_t codePoint : codePoints) {
        int code = static_cast<int>(codePoint);
        if (transformation != nullptr) {
            const int transformed = transformation(code);
            // A result that is no code point leaves the character as it was.
            code = transformed >= 0 && transformed <= 0x10FFFF ? transformed : code;
        }
        if (isAccepted(code)) {
            result += static_cast<unsigned int>(code);
        }
    }
    return result.toString();
}

// "é|" is the bytes C3 A9 7C: one call erases 7C, the next steps from A9 back to C3 and erases
// both.
void TextBox::removeLastCharacter() {
    if (text.empty()) {
        return;
    }
    // Steps back over UTF-8 continuation bytes to the start of the code point.
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) {
        --last;
    }
    text.erase(last);
}

void TextBox::setCaption(const orvek::video::Text& caption) {
    text = transform(caption.toString());
    // Input goes on when the caption is set from outside, so the new text needs a caret for
    // endInput to take off.
    if (input) {
        text += CARET;
    }
    refresh();
}

// Disabling recolours the text and makes onMessage ignore presses; it does not end input that is
// already running.
void TextBox::setEnabled(bool value) {
    orvek::video::StringStyle style = label->getStringStyle();
    style.setColor(value ? orvek::core::Color::WHITE : Skin::getDisabledColor());
    label->setStringStyle(style);
    enabled = value;
}

// The label shows the change from the next refresh on.
void TextBox::setMasked(bool value) {
    masked = value;
}

void TextBox::setMatchRegEx(const boost::regex& pattern) {
    patterns->match = pattern;
}

void TextBox::setReplaceRegEx(const boost::regex& pattern, const std::string& replacement) {
    patterns->replace = pattern;
    patterns->replacement = replacement;
}

void TextBox::setTransformation(Transformation value) {
    transformation = value;
}

bool TextBox::handle() {
    if (!input) {
        return Component::handle();
    }
    orvek::input::Input& devices = getInput();
    const orvek::input::Keyboard& keyboard = *devices.getKeyboard();
    if (devices.getMouse()->isButtonPress(0)) {
        endInput();
        return false;
    }
    if (keyboard.isKeyPress(Key::ENTER) || keyboard.isKeyPress(Key::KEYPAD_ENTER) || keyboard.isKeyPress(Key::ESCAPE)) {
        // Enter confirms and Escape does not, so only Enter adds SELECTED. It is sent after
        // endInput, so its receivers read the text trimmed and without the caret.
        const bool confirmed = !keyboard.isKeyPress(Key::ESCAPE);
        endInput();
        if (confirmed) {
            sendMessage(MessageType::SELECTED, nullptr);
        }
        return true;
    }
    // A tab group may end this box's input during the call, so input can already be false when
    // handleInput runs.
    if (keyboard.isKeyPress(Key::TAB)) {
        sendMessage(MessageType::TAB_PRESSED, nullptr);
    }
    if (handleInput()) {
        return true;
    }
    return Component::handle();
}

// The result tells whether the event came from the keyboard, not whether the text changed:
// rejected characters and unused keys return true too, which keeps handle from going on to
// Component::handle.
bool TextBox::handleInput() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    if (!keyboard.isEvent()) {
        return false;
    }
    if (keyboard.isCharacter()) {
        // Only a box in input mode edits; a box that a tab group just left
        // still takes the event that moved the input.
        if (!input) {
            return true;
        }
        int code = static_cast<int>(keyboard.getCharacter());
        if (transformation != nullptr) {
            code = transformation(code);
        }
        if (!isAccepted(code)) {
            return true;
        }
        const std::string character = UTF32String(static_cast<unsigned int>(code)).toString();
        const std::string caption = getCaption();
        // The pattern is tested on the whole caption as it would read with the new character, so
        // "12" and a typed "a" test "12a". It therefore has to accept the unfinished texts on the
        // way to a full one.
        if (isValid(patterns->match) && !orvek::core::RegEx::match(caption + character, patterns->match)) {
            return true;
        }
        text = caption + character + CARET;
        refresh();
        sendMessage(MessageType::TEXT_EDITED, nullptr);
        return true;
    }
    const bool control = keyboard.isKeyActive(Key::LEFT_CONTROL) || keyboard.isKeyActive(Key::RIGHT_CONTROL) ||
                         keyboard.isKeyActive(Key::LEFT_SUPER) || keyboard.isKeyActive(Key::RIGHT_SUPER);
    // Alt rules out pasting because AltGr can arrive as Control and Alt together.
    const bool alt = keyboard.isKeyActive(Key::LEFT_ALT) || keyboard.isKeyActive(Key::RIGHT_ALT);
    if (keyboard.isKeyActive(Key::V) && control && !alt) {
        // Only a press or repeat of V pastes; other events that arrive while the keys are held are
        // taken without effect.
        if (input && (keyboard.isKeyPress(Key::V) || keyboard.isKeyRepeat(Key::V))) {
            const std::string pasted = getVideo().getDisplay()->getClipboardText();
            // Without the caret, so that it does not end up inside the text: "ab|" and a pasted
            // "cd" give "abcd|".
            const std::string caption = getCaption();
            text = transform(caption + pasted) + CARET;
            refresh();
            sendMessage(MessageType::TEXT_EDITED, nullptr);
        }
        return true;
    }
    // During input the caret takes up one byte, so a size above 1 means there is a character
    // before it to delete. pop_back drops the caret, and removeLastCharacter then takes a whole
    // code point.
    if (input && (keyboard.isKeyPress(Key::BACKSPACE) || keyboard.isKeyRepeat(Key::BACKSPACE)) && text.size() > 1) {
        text.pop_back();
        removeLastCharacter();
        text += CARET;
        refresh();
        sendMessage(MessageType::TEXT_EDITED, nullptr);
    }
    return true;
}

void TextBox::refresh() {
    UTF32String shown(text);
    if (masked) {
        // Counts code points, the caret among them: "ab|" has length 3, becomes "***" and then
        // "**|", so the caret stays visible.
        const std::size_t length = shown.size();
        shown = UTF32String(std::u32string(length, U'*'));
        if (input && length > 0) {
            shown.back() = U'|';
        }
    }
    const float maxWidth = label->getMaxDimension().getX();
    std::size_t start = 0;
    const orvek::video::StringStyle style = label->getEffectiveStringStyle();
    orvek::video::Font* font = getVideo().getFontManager()->contains(style.getFont());
    // Without the font nothing can be measured: the whole text is handed to the label.
    if (font != nullptr && !shown.empty()) {
        const orvek::video::FontCache* cache = font->getCache(style);
        // getKerning takes no style, so the font must be at the style's size before the loop
        // measures.
        font->setSize(style);
        float width = 0.0f;
        // Adds up widths from the end, so the end of a long text, where editing happens, stays in
        // view. With a maximum of 25, four glyphs of advance 10 and no kerning, the sum is 30 at
        // index 1, so start is 2 and the last two are shown.
        for (std::size_t i = shown.size(); i-- > 0;) {
            // A character without a glyph counts as zero width.
            const orvek::video::FontGlyph* glyph = cache != nullptr ? cache->getGlyph(shown[i]) : nullptr;
            width += glyph != nullptr ? static_cast<float>(glyph->getAdvance()) : 0.0f;
            if (i > 0) {
                width += static_cast<float>(font->getKerning(shown[i - 1], shown[i]));
            }
            if (width > maxWidth) {
                start = i + 1;
                break;
            }
        }
    }
    label->setCaption(orvek::video::Text::fromPlainText(UTF32String(shown.substr(start)).toString()), false);
    // The shifts below start from the place that align gives the label for its new caption.
    label->align(label->getAlignment());
    if (infoLabel != nullptr && !infoLabel->getCaption().empty()) {
        const float infoWidth = infoLabel->getDimension().getX();
        switch (infoLabel->getAlignment()) {
        case orvek::core::Alignment::CENTER_LEFT:
            label->setPosition(Vector(infoWidth + 4.0f, label->getPosition().getY()));
            break;
        case orvek::core::Alignment::CENTER:
            // Half the info width and gap, rounded down to a whole number. With a centred label 60
            // wide in 200 and an info label 20 wide, x goes from 70 to 58 and the info label
            // starts at 122, so the pair spans 58 to 142 around the middle.
            label->move(Vector(std::floor((-4.0f - infoWidth) * 0.5f), 0.0f));
            break;
        case orvek::core::Alignment::CENTER_RIGHT:
            label->move(Vector(-infoWidth - 4.0f, 0.0f));
            break;
        default:
            break;
        }
    }
    // Comes last because a centred info label is placed from the label's final position and width.
    refreshInfoLabel();
}

void TextBox::refreshInfoLabel() {
    if (infoLabel != nullptr && infoLabel->getAlignment() == orvek::core::Alignment::CENTER) {
        const float x = label->getPosition().getX() + label->getDimension().getX() + 4.0f;
        infoLabel->setPosition(Vector(x, infoLabel->getPosition().getY()));
    }
}

void TextBox::setDimension(const Vector& dimension) {
    Field::setDimension(dimension);
    // The base constructor sizes the box before the labels exist.
    if (label == nullptr) {
        return;
    }
    const Vector content = getContent().getDimension();
    if (infoLabel != nullptr) {
        // Leaves room for the info label and a gap of 4: a content 200 wide with an info label of
        // 30 gives the text 166.
        label->setMaxDimension(
            Vector(content.getX() - infoLabel->getDimension().getX() - 4.0f, content.getY()));
    } else {
        label->setMaxDimension(content);
    }
    refresh();
}

// Runs on first use of an info setter, so infoLabel is null in a box without one and has to be
// tested before use.
void TextBox::createInfoLabel() {
    if (infoLabel != nullptr) {
        return;
    }
    auto ownedInfoLabel = getFactory().createLabel(orvek::video::Text(""));
    infoLabel = ownedInfoLabel.get();
    infoLabel->setInteractive(false);
    addChild(std::move(ownedInfoLabel));
}

void TextBox::setInfoCaption(const orvek::video::Text& caption) {
    createInfoLabel();
    infoLabel->setCaption(caption, true);
    setInfoAlignment(infoLabel->getAlignment());
}

void TextBox::setInfoAlignment(unsigned int alignment) {
    createInfoLabel();
    infoLabel->setAlignment(alignment);
    infoLabel->align(alignment);
    // The box keeps its size, but the info label's width is taken off the label's maximum width,
    // which setDimension works out anew.
    setDimension(getDimension());
    refresh();
}

} // namespace orvek::gui
