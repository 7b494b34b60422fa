/*
 * Takes a caption through three stages: the text with its own styles, the caption with the state
 * colour and the label's styles laid over it, and a wrapped or cut copy made when the caption does
 * not fit. The shown text points at one of the last two. Setters that can change the layout mark
 * the label modified, and applyModifications then lays it out again from the caption, so wrapping
 * and cutting never lose the full text. Colour changes skip the layout and are written straight
 * into the text on show.
 */
#include "engine/GUI/Label.h"

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Painter.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Vector;
using orvek::video::Text;

Label::Label(GUI& gui)
    : Component(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)),
      alignment(orvek::core::Alignment::TOP_LEFT),
      caption(""),
      shownText(&caption),
      wordCut(true),
      wordWrap(false),
      modifiedCaption(""),
      ownStyledCaption(""),
      stateColor(orvek::core::Color::NONE) {
    autoSize = true;
    modified = true;
    setCaption(Text(""), true);
}

Label::Label(GUI& gui, const Vector& position, const Vector& dimension, const Text& text)
    : Component(gui, position, dimension),
      alignment(orvek::core::Alignment::TOP_LEFT),
      caption(""),
      shownText(&caption),
      wordCut(false),
      wordWrap(false),
      modifiedCaption(""),
      ownStyledCaption(""),
      stateColor(orvek::core::Color::NONE) {
    minDimension = Vector(0.0f, 0.0f);
    if (dimension == Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
        autoSize = true;
        wordCut = true;
        modified = true;
    }
    setCaption(text, true);
}

// The shown text must point at this label's own caption; a memberwise copy would point into the
// other label. The wrapped copy is not taken over but made again, because the label starts out
// modified.
Label::Label(const Label& other)
    : Component(other),
      alignment(other.alignment),
      caption(other.caption),
      iconStyle(other.iconStyle),
      shownText(&caption),
      stringStyle(other.stringStyle),
      wordCut(other.wordCut),
      wordWrap(other.wordWrap),
      modifiedCaption(""),
      ownStyledCaption(other.ownStyledCaption),
      stateColor(other.stateColor) {
    modified = true;
}

Label::~Label() = default;

namespace {

// The first count characters of a UTF-8 text (all of a shorter one), with a
// warning when it is cut.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
        // between characters. With a count of 2, "aéb" (four bytes) is cut at the b, index 3, and
        // keeps both "a" and the two bytes of "é".
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u && characters++ == count) {
            ORVEK_WARNING("A caption shown as plain text is cut to its first " + std::to_string(count) +
                          " characters.");
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace

Component* Label::clone() const {
    return new Label(*this);
}

void Label::setCaption(const Text& text, bool parse) {
    Text copy(text);
    if (parse) {
        try {
            copy.parse(getVideo());
        } catch (const orvek::core::Exception& error) {
            // A caption that is no valid markup is shown as it was written.
            ORVEK_WARNING(std::string("Caption shown as plain text: ") + error.what());
            // Built from the text passed in, not from the copy, which a failed parse may have
            // changed halfway.
            copy = Text::fromPlainText(firstCharacters(text.toString(), PLAIN_CAPTION_MAX));
        }
    }
    ownStyledCaption = std::move(copy);
    restyleCaption();
}

void Label::restyleCaption() {
    // Starts again from the caption's own styles because an added style only fills what an item
    // leaves open: added on top of the old caption, a new state colour would not replace the
    // previous one. For the same reason the state colour goes in before the label's styles and
    // wins over their colour.
    Text styled(ownStyledCaption);
    orvek::video::StringStyle stateStringStyle;
    stateStringStyle.setColor(stateColor);
    orvek::video::IconStyle stateIconStyle;
    stateIconStyle.setColor(stateColor);
    styled.addStringStyle(stateStringStyle);
    styled.addIconStyle(stateIconStyle);
    styled.addStringStyle(stringStyle);
    styled.addIconStyle(iconStyle);
    styled.transform();
    caption = std::move(styled);
    modifiedCaption = Text("");
    shownText = &caption;
    setModified(true);
}

void Label::setStateColor(const orvek::core::Color& color) {
    if (color == stateColor) {
        return;
    }
    stateColor = color;
    restyleCaption();
}

void Label::addStringStyle(const orvek::video::StringStyle& style) {
    stringStyle.addStringStyle(style);
    // The text with its own styles is left alone, as restyleCaption lays the label's style over it
    // anyway.
    caption.addStringStyle(stringStyle);
    setModified(true);
}

void Label::addStringStyle(const std::string& tag) {
    addStringStyle(orvek::video::StringStyle(*getVideo().getStringStyleManager(), tag));
}

void Label::setStringStyle(const orvek::video::StringStyle& style) {
    if (style == stringStyle) {
        return;
    }
    stringStyle = style;
    caption.setStringStyle(stringStyle);
    // Replaced here too, otherwise the next restyleCaption would bring the markup's inline styles
    // back.
    ownStyledCaption.setStringStyle(stringStyle);
    setModified(true);
}

void Label::setStringStyle(const std::string& tag) {
    setStringStyle(orvek::video::StringStyle(*getVideo().getStringStyleManager(), tag));
}

void Label::addIconStyle(const orvek::video::IconStyle& style) {
    iconStyle.addIconStyle(style);
    caption.addIconStyle(iconStyle);
    setModified(true);
}

void Label::setIconStyle(const orvek::video::IconStyle& style) {
    if (style == iconStyle) {
        return;
    }
    iconStyle = style;
    caption.setIconStyle(iconStyle);
    ownStyledCaption.setIconStyle(iconStyle);
    setModified(true);
}

void Label::addColor(const orvek::core::Color& color) {
    iconStyle.addColor(color);
    stringStyle.addColor(color);
    caption.addIconStyle(iconStyle);
    caption.addStringStyle(stringStyle);
    // A colour does not change the layout, so the label is not marked modified. The wrapped or cut
    // copy therefore has to be coloured here, or it would stay on screen in its old colour.
    if (shownText == &modifiedCaption) {
        modifiedCaption.addIconStyle(iconStyle);
        modifiedCaption.addStringStyle(stringStyle);
    }
}

void Label::setColor(const orvek::core::Color& color) {
    iconStyle.setColor(color);
    stringStyle.setColor(color);
    caption.setIconStyle(iconStyle);
    caption.setStringStyle(stringStyle);
    ownStyledCaption.setIconStyle(iconStyle);
    ownStyledCaption.setStringStyle(stringStyle);
    if (shownText == &modifiedCaption) {
        modifiedCaption.setIconStyle(iconStyle);
        modifiedCaption.setStringStyle(stringStyle);
    }
}

orvek::video::StringStyle Label::getEffectiveStringStyle() const {
    orvek::video::StringStyle effective(stringStyle);
    if (const orvek::video::StringStyle* defaultStyle = orvek::video::String::getDefaultStyle()) {
        // Fills only what the label's style leaves open; without a default the label's style is
        // returned alone.
        effective.addStringStyle(*defaultStyle);
    }
    return effective;
}

void Label::setWordWrap(bool value) {
    wordWrap = value;
    setModified(true);
}

void Label::setWordCut(bool value) {
    wordCut = value;
    setModified(true);
}

void Label::setDimension(const Vector& value) {
    if (value == dimension) {
        return;
    }
    // A fixed box has to be wrapped and cut again for its new size, while an auto-sized one takes
    // its size from the text.
    if (!autoSize) {
        setModified(true);
    }
    Component::setDimension(value);
}

void Label::useModifiedCaption() {
    modifiedCaption = caption;
    shownText = &modifiedCaption;
}

void Label::applyModifications() {
    if (!modified) {
        return;
    }
    setModified(false);
    // Each layout starts from the whole caption, so a label that has grown gets back the words cut
    // earlier. Word wrap is skipped under auto size, which wraps by itself at the maximum width.
    // The cut comes last because it needs the final width and the final last line.
    modifiedCaption = Text("");
    shownText = &caption;
    if (autoSize) {
        applyAutoSize();
    } else if (wordWrap) {
        applyWordWrap();
    }
    applyWordCut();
}

void Label::applyWordWrap() {
    orvek::video::Video& video = getVideo();
    const unsigned int widest = shownText->getMaxLineWidth(video);
    if (dimension.getX() >= static_cast<float>(widest)) {
        return;
    }
    useModifiedCaption();
    modifiedCaption.wrapLines(video, static_cast<unsigned int>(dimension.getX()),
                              static_cast<unsigned int>(dimension.getY()));
}

void Label::applyWordCut() {
    if (!wordCut || shownText->empty()) {
        return;
    }
    orvek::video::Video& video = getVideo();
    if (dimension.getX() >= static_cast<float>(shownText->getLines().back().getWidth(video))) {
        return;
    }
    // A copy already wrapped is kept, since a fresh one would undo the line breaks. The cut
    // shortens the text in place and must never work on the caption itself.
    if (shownText != &modifiedCaption) {
        useModifiedCaption();
    }
    shownText->cut(video, shownText->getLines().end() - 1, dimension.getX());
}

void Label::applyAutoSize() {
    if (!autoSize) {
        return;
    }
    orvek::video::Video& video = getVideo();
    Vector size = dimension;
    const float widest = static_cast<float>(shownText->getMaxLineWidth(video));
    float width = widest;
    if (minDimension.getX() > widest) {
        width = minDimension.getX();
    }
    // A maximum of 0 means no limit. With a widest line of 300 and a maximum of 200 the text is
    // wrapped at 200; if its longest line is then 180, the box shrinks to 180, or stays at the
    // minimum width where that is larger.
    if (maxDimension.getX() > 0.0f && widest > maxDimension.getX()) {
        width = maxDimension.getX();
    }
    if (widest > width) {
        useModifiedCaption();
        modifiedCaption.wrapLines(video, static_cast<unsigned int>(width), 0);
        width = static_cast<float>(modifiedCaption.getMaxLineWidth(video));
        if (minDimension.getX() > width) {
            width = minDimension.getX();
        }
    }
    // Measured after the wrapping, which may have added lines. The limits change only the height
    // of the box, not the text.
    const float tall = static_cast<float>(shownText->getHeight(video));
    float height = tall;
    if (minDimension.getY() > tall) {
        height = minDimension.getY();
    }
    if (maxDimension.getY() > 0.0f && tall > maxDimension.getY()) {
        height = maxDimension.getY();
    }
    size.setX(width);
    size.setY(height);
    Component::setDimension(size);
}

void Label::render() {
    // Reading the dimension first brings a pending layout up to date, so the shown text must not
    // be used before this line.
    const Vector& size = getDimension();
    gui.getPainter().drawText(*shownText, absolutePosition, size, alignment, static_cast<float>(getBlendFactor()));
}

bool Label::handle() {
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (isFocus() && mouse.isMove()) {
        // The item is looked up in the label's own coordinates: a mouse at x = 110 over a label at
        // 100 asks for x = 10.
        const orvek::video::TextItem* item = shownText->getItem(getVideo(), mouse.getPosition() - absolutePosition);
        if (item != nullptr && item->getHint() != nullptr) {
            setHint(*item->getHint(), false);
        }
    }
    return Component::handle();
}

} // namespace orvek::gui
