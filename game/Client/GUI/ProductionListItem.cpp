/*
 * Lays out a list row with up to four icons, a caption and, at the right edge, a label or a
 * purchase button. The constructor makes the icons and the caption; the right-hand parts are added
 * later by their own methods, at most once each. setDimension then divides the width, so it has to
 * run after those parts exist for the caption to leave them room. Wheel and hover messages from
 * the children are passed on as the row's own, so that listeners need only know the row.
 */
#include "game/Client/GUI/ProductionListItem.h"

#include <type_traits>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

ProductionListItem::ProductionListItem(orvek::gui::GUI& gui, const std::string& name, const std::string& caption,
                                       const std::string& iconTexture1, const std::string& iconTexture2,
                                       const std::string& iconTexture3, const std::string& iconTexture4)
    : orvek::gui::AbstractListItem(gui, name) {
    // The first icon fills a 32 by 32 square. The second and third stack in a 16 wide column to
    // its right, and the fourth lies over the first one's top left quarter.
    icon1 = addIcon(Vector(0.0f, 0.0f), Vector(32.0f, 32.0f), iconTexture1);
    if (!iconTexture2.empty()) {
        icon2 = addIcon(Vector(32.0f, 0.0f), Vector(16.0f, 16.0f), iconTexture2);
    }
    if (!iconTexture3.empty()) {
        icon3 = addIcon(Vector(32.0f, 16.0f), Vector(16.0f, 16.0f), iconTexture3);
    }
    if (!iconTexture4.empty()) {
        icon4 = addIcon(Vector(0.0f, 0.0f), Vector(16.0f, 16.0f), iconTexture4);
    }
    // The caption starts 4 units after the icons: 32 + 16 + 4 = 52 with a small icon beside the
    // large one, or 32 + 4 = 36 without.
    const float x = icon2 != nullptr || icon3 != nullptr ? 52.0f : 36.0f;
    centerLabel = addChild(getFactory().createLabel(Vector(x, 0.0f), Vector(0.0f, 0.0f), orvek::video::Text(caption)));
    // The minimum height matches the large icon, so a one-line caption is centred beside it and
    // the row never gets lower than the icon.
    centerLabel->setMinDimension(Vector(0.0f, 32.0f));
    centerLabel->setWordCut(true);
    centerLabel->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    centerLabel->setInteractive(false);
    setHandleSelf(true);
}

// Each pointer must refer to a widget of the new row, so every widget is duplicated and added as a
// child here. A widget that the other row lacks stays null, and a new widget member needs a line
// here too.
ProductionListItem::ProductionListItem(const ProductionListItem& other) : orvek::gui::AbstractListItem(other) {
    auto copy = [this](auto* widget) {
        using Widget = std::remove_pointer_t<decltype(widget)>;
        if (widget == nullptr) {
            return static_cast<Widget*>(nullptr);
        }
        Widget* made = addChild(std::make_unique<Widget>(*widget));
        return made;
    };
    icon1 = copy(other.icon1);
    icon2 = copy(other.icon2);
    icon3 = copy(other.icon3);
    icon4 = copy(other.icon4);
    centerLabel = copy(other.centerLabel);
    rightLabel = copy(other.rightLabel);
    purchaseButton = copy(other.purchaseButton);
    if (purchaseButton != nullptr) {
        // The copied button has to report to this row for its hovers to be passed on.
        purchaseButton->addReceiver(this);
    }
}

ProductionListItem::~ProductionListItem() = default;

// The caller takes ownership of the new row.
ProductionListItem* ProductionListItem::clone() const { return new ProductionListItem(*this); }

orvek::gui::Image* ProductionListItem::addIcon(const Vector& position, const Vector& size, const std::string& texture) {
    orvek::gui::Image* image = addChild(getFactory().createImage(position, size, texture));
    image->setInteractive(false);
    return image;
}

void ProductionListItem::addRightLabel(const std::string& markup) {
    if (rightLabel != nullptr) {
        return;
    }
    rightLabel = addChild(getFactory().createLabel(orvek::video::Text(markup)));
    rightLabel->setInteractive(false);
    // Lines of their own (a unit's target above its status) end at the row's edge.
    rightLabel->setAlignment(orvek::core::Alignment::CENTER_RIGHT);
    setModified(true);
}

void ProductionListItem::addPurchaseButton(unsigned int cost, bool enabled, const std::string& reason) {
    if (purchaseButton != nullptr) {
        return;
    }
    auto ownedPurchaseButton = getFactory().createImageButton();
    purchaseButton = ownedPurchaseButton.get();
    purchaseButton->setDimension(Vector(20.0f, 20.0f));
    purchaseButton->getImage()->setTexture("Resources/Credits");
    std::string text;
    // The price line is left out only when the cost is 0 and a reason is given. A cost of 50 with
    // a reason gives the price, a line break and the reason; a cost of 0 without a reason still
    // gives the price line.
    if (cost > 0 || reason.empty()) {
        orvek::core::Formatter hint(getCore()->getLanguageManager()->get("GUI/PurchaseProductionItem"));
        hint % cost;
        text = hint.str();
    }
    if (!reason.empty()) {
        text += (text.empty() ? "" : "<br/>") + reason;
    }
    purchaseButton->setHint(orvek::video::Text(text), true);
    purchaseButton->setEnabled(enabled);
    addChild(std::move(ownedPurchaseButton));
    purchaseButton->addReceiver(this);
}

void ProductionListItem::setDimension(const Vector& dimension) {
    ContentContainer::setDimension(dimension);
    // The base constructor sizes the row before the children exist.
    if (centerLabel == nullptr) {
        return;
    }
    const float width = getDimension().getX();
    // The caption gets what is left of the width. A 200 wide row with the caption at 52 leaves
    // 148, and a 20 wide button with its 4 unit gap brings that down to 124.
    float available = width - centerLabel->getPosition().getX();
    if (rightLabel != nullptr) {
        available -= rightLabel->getDimension().getX() + 4.0f;
    } else if (purchaseButton != nullptr) {
        available -= purchaseButton->getDimension().getX() + 4.0f;
    }
    centerLabel->setMaxDimension(Vector(available, 0.0f));
    if (rightLabel != nullptr) {
        rightLabel->align(orvek::core::Alignment::CENTER_RIGHT);
        rightLabel->setPosition(rightLabel->getPosition() + Vector(-2.0f, 0.0f));
    }
    if (purchaseButton != nullptr) {
        // Keeps the button 2 units from the right and top edges: at x = 200 - 20 - 2 = 178 in a
        // 200 wide row.
        purchaseButton->setPosition(Vector(width - purchaseButton->getDimension().getX() - 2.0f, 2.0f));
    }
}

void ProductionListItem::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    Component::applyAutoSize();
    // Takes the height from the caption, which may have wrapped to several lines, and keeps the
    // width. Calling the base version skips this class's own setDimension, so the children aren't
    // laid out again.
    ContentContainer::setDimension(Vector(getDimension().getX(), centerLabel->getDimension().getY()));
}

void ProductionListItem::onMessage(const orvek::core::Message& message) {
    // Wheel messages are passed on whichever child sent them, so scrolling also works with the
    // pointer over the button.
    if (message == orvek::gui::MessageType::WHEEL_SCROLLED) {
        sendMessage(orvek::gui::MessageType::WHEEL_SCROLLED, message.getData());
        return;
    }
    if (purchaseButton == nullptr || message.getSender() != purchaseButton) {
        return;
    }
    // Of the button's messages only the hover pair is repeated in the row's name; other types,
    // such as an activation, are not forwarded here.
    if (message == orvek::gui::MessageType::HOVERED || message == orvek::gui::MessageType::UNHOVERED) {
        sendMessage(message.getType(), nullptr);
    }
}

} // namespace tarsune::client::gui
