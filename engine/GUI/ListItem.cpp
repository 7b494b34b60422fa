#include "engine/GUI/ListItem.h"

#include <algorithm>

#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Skin.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

using orvek::core::Vector;

ListItem::ListItem(GUI& gui, const std::string& name, const orvek::video::Text& center,
                   const orvek::video::Text& left, const orvek::video::Text& right)
    : AbstractListItem(gui, name) {
    if (!left.empty()) {
        setLeftCaption(left);
    }
    centerLabel = addChild(getFactory().createLabel(center));
    centerLabel->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    centerLabel->setInteractive(false);
    centerLabel->setWordCut(true);
    if (!right.empty()) {
        setRightCaption(right);
    }
}

ListItem::ListItem(const ListItem& other) : AbstractListItem(other) {
    centerLabel = new Label(*other.centerLabel);
    addChild(centerLabel);
    if (other.leftLabel != nullptr) {
        leftLabel = new Label(*other.leftLabel);
        addChild(leftLabel);
    }
    if (other.rightLabel != nullptr) {
        rightLabel = new Label(*other.rightLabel);
        addChild(rightLabel);
    }
}

ListItem::~ListItem() = default;

ListItem* ListItem::clone() const {
    return new ListItem(*this);
}

Label* ListItem::createSideLabel(unsigned int alignment) {
    Label* label = addChild(getFactory().createLabel(orvek::video::Text("")));
    label->setAlignment(alignment);
    label->setInteractive(false);
    return label;
}

void ListItem::setCenterCaption(const orvek::video::Text& caption) {
    centerLabel->setCaption(caption, true);
    setModified(true);
}

void ListItem::setLeftCaption(const orvek::video::Text& caption) {
    if (leftLabel == nullptr) {
        leftLabel = createSideLabel(orvek::core::Alignment::CENTER_LEFT);
    }
    leftLabel->setCaption(caption, true);
    setModified(true);
}

void ListItem::setRightCaption(const orvek::video::Text& caption) {
    if (rightLabel == nullptr) {
        rightLabel = createSideLabel(orvek::core::Alignment::CENTER_RIGHT);
    }
    rightLabel->setCaption(caption, true);
    setModified(true);
}

void ListItem::setEnabled(bool value) {
    AbstractListItem::setEnabled(value);
    const orvek::core::Color color = value ? orvek::core::Color::NONE : Skin::getDisabledColor();
    for (Label* label : {centerLabel, leftLabel, rightLabel}) {
        if (label != nullptr) {
            label->setStateColor(color);
        }
    }
}

void ListItem::setDimension(const Vector& dimension) {
    ContentContainer::setDimension(dimension);
    // The base constructor sizes the item before the labels exist.
    if (centerLabel == nullptr) {
        return;
    }
    const float centerHeight = centerLabel->getDimension().getY();
    if (leftLabel != nullptr) {
        leftLabel->setMinDimension(Vector(0.0f, centerHeight));
    }
    if (rightLabel != nullptr) {
        rightLabel->setMinDimension(Vector(0.0f, centerHeight));
    }
    if (leftLabel != nullptr && !leftLabel->getCaption().empty()) {
        centerLabel->setPosition(
            Vector(leftLabel->getPosition().getX() + leftLabel->getDimension().getX() + 4.0f, 0.0f));
    }
    const float contentWidth = getContent().getDimension().getX();
    if (rightLabel != nullptr) {
        rightLabel->setPosition(Vector(contentWidth - rightLabel->getDimension().getX(), 0.0f));
    }
    float width = contentWidth;
    if (leftLabel != nullptr) {
        width -= leftLabel->getDimension().getX() + 4.0f;
    }
    if (rightLabel != nullptr) {
        width -= rightLabel->getDimension().getX() + 4.0f;
    }
    width = std::max(width, 0.0f);
    centerLabel->setMinDimension(Vector(width, getMinDimension().getY()));
    centerLabel->setMaxDimension(Vector(width, 0.0f));
}

void ListItem::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    Component::applyAutoSize();
    float height = centerLabel->getDimension().getY();
    if (leftLabel != nullptr) {
        height = std::max(height, leftLabel->getDimension().getY());
    }
    if (rightLabel != nullptr) {
        height = std::max(height, rightLabel->getDimension().getY());
    }
    ContentContainer::setDimension(Vector(getDimension().getX(), height));
}

} // namespace orvek::gui
