/*
 * Shows a wrapped text through a label that holds just the lines in view. caption keeps the text
 * as given, text is its styled and wrapped copy, and refresh rebuilds the second from the first. A
 * change of size, margin or content ends in refresh, which also scrolls back to the top. Scrolling
 * only runs refreshLabelCaption, which picks lines from the copy already wrapped.
 */
#include "engine/GUI/TextField.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/Core/Box.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

namespace {

// The min corner holds the top margin and the max corner the bottom one, so the margin of 4 set in
// the constructor gives 8.
float verticalMargins(const Field& field) {
    const Box& margin = field.getContentMargin();
    return margin.getMinCorner().getY() + margin.getMaxCorner().getY();
}

} // namespace

TextField::TextField(GUI& gui, const Vector& position, const Vector& dimension)
    : Container(gui, position, dimension),
      caption(std::make_unique<orvek::video::Text>("")),
      text(std::make_unique<orvek::video::Text>("")) {
    GUIFactory& factory = getFactory();
    const Vector zero(0.0f, 0.0f);
    field = addChild(factory.createField(zero, zero, nullptr));
    field->getContent().setClipMode(ClipMode::BOX);
    field->setContentMargin(Vector(4.0f, 4.0f));
    label = field->addChild(factory.createLabel(zero, zero, orvek::video::Text("")));
    label->setAutoSize(false);
    label->setInteractive(false);
    scrollBar = addChild(factory.createScrollBar());
    scrollBar->addReceiver(this);
    // The scroll bar gets the field's messages, while this object gets the scroll bar's and
    // redraws the lines on ACTIVATED.
    field->addReceiver(scrollBar);
    // The children were created with zero size; this gives them their real one and does the first
    // layout, so all three must exist by now.
    setDimension(getDimension());
}

TextField::~TextField() = default;

void TextField::set(const orvek::video::Text& value, bool parse) {
    // Parsed aside, so that bad markup leaves the old caption in place.
    orvek::video::Text parsed(value);
    if (parse) {
        parsed.parse(getVideo());
    }
    *caption = std::move(parsed);
    refresh();
}

void TextField::add(const orvek::video::Text& value, bool parse) {
    if (!caption->empty()) {
        *caption << orvek::video::Text::NewLine();
    }
    orvek::video::Text copy(value);
    if (parse) {
        copy.parse(getVideo());
    }
    *caption << copy;
    refresh();
}

void TextField::append(const orvek::video::Text& value, std::size_t most) {
    if (!caption->empty()) {
        *caption << orvek::video::Text::NewLine();
    }
    *caption << value;
    orvek::video::Text::Lines& lines = caption->getLines();
    // Drops the oldest lines: with 12 lines and most at 10, the first 2 go. A value of several
    // lines counts with each of them.
    if (most != 0 && lines.size() > most) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(most));
    }
}

void TextField::clear() {
    caption->getLines().clear();
    refresh();
}

void TextField::setAlignment(unsigned int value) {
    alignment = value;
    refreshLabelDimension();
}

void TextField::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == scrollBar && message.getType() == MessageType::ACTIVATED) {
        refreshLabelCaption();
    }
}

void TextField::setContentMargin(const Box& margin) {
    field->setContentMargin(margin);
    // The margins enter into the scroll bar's visible length, so the layout is redone at the same
    // size.
    setDimension(getDimension());
}

void TextField::setContentMargin(const Vector& margin) {
    setContentMargin(Box(margin, margin));
}

void TextField::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    const Vector applied = getDimension();
    scrollBar->setDimension(Vector(16.0f, applied.getY()));
    scrollBar->setPosition(Vector(applied.getX() - 16.0f, 0.0f));
    // Clamped because converting a negative float to unsigned is undefined. A height of 100 with
    // margins of 4 gives 92.
    scrollBar->setVisibleLength(static_cast<unsigned int>(std::max(0.0f, applied.getY() - verticalMargins(*field))));
    refresh();
}

void TextField::refresh() {
    orvek::video::Video& video = getVideo();
    // Wrapped and measured in the label's own style, as it will draw them.
    const auto styled = [this] {
        *text = *caption;
        // Each wrap starts from a fresh copy of the caption, since breaks made for one width would
        // remain in the text at another.
        text->addStringStyle(label->getStringStyle());
    };
    styled();
    refreshLabelDimension();
    const auto wrapWidth = [this] { return static_cast<unsigned int>(std::max(0.0f, label->getDimension().getX())); };
    text->wrapLines(video, wrapWidth(), 0);
    refreshLabelDimension();
    // The wrap above may have used the full width and only then proved too tall. With the bar
    // shown the field is narrower, so the text is wrapped again to the width now left.
    if (scrollBar->isVisible()) {
        styled();
        text->wrapLines(video, wrapWidth(), 0);
    }
    scrollBar->setTotalLength(text->getHeight(video));
    scrollBar->setScrolledLength(0);
    refreshLabelCaption();
}

void TextField::refreshLabelDimension() {
    const unsigned int height = text->getHeight(getVideo());
    const Vector dimension = getDimension();
    if (height > scrollBar->getVisibleLength()) {
        scrollBar->setVisible(true, true);
        // Makes room for the bar and a gap of 2: with the bar 16 wide, a width of 200 leaves 182.
        field->setDimension(dimension - Vector(scrollBar->getDimension().getX() + 2.0f, 0.0f));
        // Codes up to 8 are reduced to their remainder by 3, so 7 becomes 1; for a higher code the
        // label keeps its alignment. The member itself is not changed, so the full code applies
        // again once the bar is hidden.
        if (alignment <= 8) {
            label->setAlignment(alignment % 3);
        }
    } else {
        scrollBar->setVisible(false, true);
        field->setDimension(dimension);
        label->setAlignment(alignment);
    }
    label->setDimension(field->getContent().getDimension());
}

void TextField::refreshLabelCaption() {
    // Undoes the lift from the last call; the loop sets it again only when a line is cut at the
    // top.
    label->setPosition(Vector(0.0f, 0.0f));
    orvek::video::Video& video = getVideo();
    const auto scrolled = static_cast<float>(scrollBar->getScrolledLength());
    const auto visible = static_cast<float>(scrollBar->getVisibleLength());
    orvek::video::Text::Lines shown;
    float y = 0.0f;
    for (const orvek::video::Text::Line& line : text->getLines()) {
        const auto height = static_cast<float>(line.getHeight(video));
        if (y < scrolled && y + height > scrolled) {
            shown.push_back(line);
            label->setPosition(Vector(0.0f, y - scrolled));
        } else if (y >= scrolled && y < scrolled + visible) {
            shown.push_back(line);
        }
        y += height;
    }
    // A first line scrolled partly out lifts the label above the field's
    // top; the label grows by as much so that its last line still fits
    // (the field's content clips what stands out).
    const Vector content = field->getContent().getDimension();
    label->setDimension(Vector(content.getX(), content.getY() - label->getPosition().getY()));
    label->setCaption(orvek::video::Text(shown), false);
}

} // namespace orvek::gui
