/*
 * Turns a list of items into rows of label, icon and hit area, and mouse messages from the hit
 * areas into a selection. addItem and clearItems change the items and call refresh, which first
 * matches the row widgets to them and then moves the menu to the mouse, kept inside the right and
 * bottom screen edges. setComponent shows or hides the result without laying it out again. A
 * pressed row reaches onMessage, which stores its index, hides the menu and sends ACTIVATED.
 */
#include "engine/GUI/ContextMenu.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"

namespace orvek::gui {

namespace {

// The gap between a row's caption and the menu's right edge.
constexpr float LABEL_RIGHT_GAP = 5.0f;

} // namespace

// The menu starts hidden and without rows. The link's callback hides it again when the linked
// component is deleted.
ContextMenu::ContextMenu(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                         float itemHeight, bool showIcons, const orvek::core::Vector& iconDimension)
    : Container(gui, position, dimension),
      itemHeight(itemHeight),
      showIcons(showIcons),
      iconDimension(iconDimension),
      component([this] { setVisible(false, true); }),
      selectedItemID(-1),
      background(nullptr),
      highlight(nullptr) {
    setVisible(false, true);
    setBlendFactor(0.0);
    background = addChild(getFactory().createSurface(ZERO, ZERO, "pane.background"));
    highlight = addChild(getFactory().createSurface(ZERO, ZERO, "highlight"));
    highlight->setInteractive(false);
    highlight->setVisible(false, true);
}

ContextMenu::~ContextMenu() {
    clearChildren();
    // refreshComponents adds and removes a label, an icon and a hit area together, so the three
    // vectors have the same length and one index serves them all.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        delete labels[i];
        delete icons[i];
        delete hitAreas[i];
    }
    delete highlight;
    delete background;
}

void ContextMenu::addItem(const Item& item) {
    items.push_back(item);
    refresh();
}

void ContextMenu::clearItems() {
    selectedItemID = -1;
    items.clear();
    refresh();
}

// The pointer leads into the items vector, so adding or clearing items can invalidate it. An index
// past the end gives null.
ContextMenu::Item* ContextMenu::getItem(unsigned int index) {
    return index < items.size() ? &items[index] : nullptr;
}

unsigned int ContextMenu::getItemCount() const { return static_cast<unsigned int>(items.size()); }

ContextMenu::Item* ContextMenu::getItemFromCaption(const std::string& caption) {
    for (Item& item : items) {
        if (item.caption.toString() == caption) {
            return &item;
        }
    }
    return nullptr;
}

ContextMenu::Item* ContextMenu::getItemFromName(const std::string& name) {
    for (Item& item : items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

ContextMenu::Item* ContextMenu::getSelectedItem() {
    if (selectedItemID < 0) {
        return nullptr;
    }
    return getItem(static_cast<unsigned int>(selectedItemID));
}

void ContextMenu::setComponent(Component* value) {
    // Without items the menu stays hidden, but the component is still linked.
    setVisible(value != nullptr && !items.empty(), true);
    component.set(value);
}

void ContextMenu::refresh() {
    refreshComponents();
    refreshPosition();
}

void ContextMenu::refreshComponents() {
    GUIFactory& factory = getFactory();
    while (labels.size() < items.size()) {
        Label* label = addChild(factory.createLabel(ZERO, ZERO, orvek::video::Text("")));
        label->setAlignment(orvek::core::Alignment::CENTER_LEFT);
        label->setWordCut(true);
        label->setInteractive(false);
        labels.push_back(label);
        Image* icon = addChild(factory.createImage(ZERO, ZERO, ""));
        icon->setInteractive(false);
        icons.push_back(icon);
        Component* hitArea = addChild(factory.createComponent(ZERO, ZERO));
        // The hit area is the row's only part that reports to the menu; onMessage looks for the
        // sender among the hit areas alone.
        hitArea->addReceiver(this);
        hitAreas.push_back(hitArea);
    }
    // Surplus rows go from the back, so the remaining ones keep their index, which is also their
    // item's index.
    while (labels.size() > items.size()) {
        for (Component* row : {static_cast<Component*>(labels.back()), static_cast<Component*>(icons.back()),
                               hitAreas.back()}) {
            Container::removeChild(row);
            delete row;
        }
        labels.pop_back();
        icons.pop_back();
        hitAreas.pop_back();
    }
    const float h = itemHeight;
    const float width = getStoredDimension().getX();
    // The width is kept and the height follows the items: three items of height 20 make a menu 60
    // high.
    const orvek::core::Vector dimension(width, static_cast<float>(items.size()) * h, 0.0f, 1.0f);
    setDimension(dimension);
    background->setDimension(dimension);
    highlight->setDimension(orvek::core::Vector(width, h, 0.0f, 1.0f));
    const orvek::core::Vector square(h, h, 0.0f, 1.0f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float y = static_cast<float>(i) * h;
        labels[i]->setPosition(orvek::core::Vector(h, y, 0.0f, 1.0f));
        // The caption starts right of a square icon column as wide as the row is high, reserved
        // even when icons are hidden. With a width of 150 and rows of 20 it runs from 20 to 145.
        labels[i]->setDimension(orvek::core::Vector(width - h - LABEL_RIGHT_GAP, h, 0.0f, 1.0f));
        labels[i]->setCaption(items[i].caption, true);
        // Centres the icon in that square: a 16 by 16 icon in a row of 20 sits 2 from the left and
        // 2 below the row's top.
        orvek::core::Vector iconPosition = orvek::core::Vector(0.0f, y, 0.0f, 1.0f) + (square - iconDimension) / 2.0f;
        icons[i]->setPosition(iconPosition);
        icons[i]->setDimension(iconDimension);
        icons[i]->setTexture(items[i].icon);
        icons[i]->setVisible(showIcons, true);
        hitAreas[i]->setPosition(orvek::core::Vector(0.0f, y, 0.0f, 1.0f));
        hitAreas[i]->setDimension(orvek::core::Vector(width, h, 0.0f, 1.0f));
    }
}

void ContextMenu::refreshPosition() {
    orvek::core::Vector position = getInput().getMouse()->getPosition() + orvek::core::Vector(1.0f, 1.0f, 0.0f, 1.0f);
    position.setW(1.0f);
    const orvek::core::Vector dimension = getStoredDimension();
    const orvek::core::Vector screen = getGUI().getDimension();
    // The overshoot past the screen edge is taken off the position: at x 750 a menu 100 wide on a
    // screen of 800 overshoots by 50 and moves to 700.
    const float right = position.getX() + dimension.getX() - screen.getX();
    if (right > 0.0f) {
        position.setX(position.getX() - right);
    }
    const float bottom = position.getY() + dimension.getY() - screen.getY();
    if (bottom > 0.0f) {
        position.setY(position.getY() - bottom);
    }
    setPosition(position);
}

void ContextMenu::onMessage(const orvek::core::Message& message) {
    for (std::size_t i = 0; i < hitAreas.size(); ++i) {
        if (message.getSender() != hitAreas[i]) {
            continue;
        }
        switch (message.getType()) {
        case MessageType::HOVERED:
            highlight->setPosition(hitAreas[i]->getPosition());
            highlight->setVisible(true, true);
            break;
        case MessageType::UNHOVERED:
            highlight->setVisible(false, true);
            break;
        case MessageType::PRESSED:
            // Set before ACTIVATED goes out, so that a receiver can ask getSelectedItem which row
            // was pressed.
            selectedItemID = static_cast<int>(i);
            highlight->setVisible(false, true);
            setVisible(false, true);
            sendMessage(MessageType::ACTIVATED, nullptr);
            break;
        default:
            break;
        }
        return;
    }
}

bool ContextMenu::handle() {
    if (Container::handle()) {
        return true;
    }
    if (!isVisible()) {
        return false;
    }
    getGUI().setFocus(nullptr);
    if (getInput().getMouse()->isButtonPress()) {
        setVisible(false, true);
        return false;
    }
    // While the menu is open and no button is pressed, it reports the input as handled.
    return true;
}

} // namespace orvek::gui
