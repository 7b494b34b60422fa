#include "engine/GUI/List.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Box.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/ListRows.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;
using orvek::input::Key;

namespace {

std::string invalidID(unsigned int id) {
    return "Invalid item ID \"" + std::to_string(id) + "\".";
}

} // namespace

List::List(GUI& gui) : Container(gui, Vector(0.0f, 0.0f), Vector(100.0f, 100.0f)) {
    GUIFactory& factory = getFactory();
    field = addChild(factory.createField(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), nullptr));
    field->setContentMargin(Vector(2.0f, 2.0f));
    field->getContent().setClipMode(ClipMode::BOX);
    scrollBar = addChild(factory.createScrollBar());
    scrollBar->addReceiver(this);
    addReceiver(scrollBar);
    setDimension(getDimension());
}

List::~List() = default;

void List::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    const Vector applied = getDimension();
    field->setDimension(applied);
    scrollBar->setPosition(Vector(applied.getX() - 16.0f, 0.0f));
    scrollBar->setDimension(Vector(16.0f, applied.getY()));
    const float visible = std::max(0.0f, field->getContent().getDimension().getY());
    scrollBar->setVisibleLength(static_cast<unsigned int>(visible));
    refresh();
}

void List::setAlignment(unsigned int value) {
    alignment = value;
    refresh();
}

void List::setItemSpacing(unsigned int spacing) {
    itemSpacing = spacing;
    refresh();
}

void List::setMinItemHeight(unsigned int height) {
    minItemHeight = height;
    refresh();
}

void List::setScrolledLength(unsigned int length) {
    scrollBar->setScrolledLength(length);
}

bool List::isBottomAligned() const {
    return alignment >= 6 && alignment <= 8;
}

unsigned int List::getScrollLength(unsigned int n) const {
    return ListRows::getScrollLength(items, n);
}

unsigned int List::getTopItemID() const {
    return ListRows::getTopItemID(items, scrollBar->getScrolledLength());
}

float List::getTopItemOffset() const {
    return ListRows::getTopItemOffset(items, scrollBar->getScrolledLength());
}

void List::refreshItems() {
    ListRows::fitItems(items, field->getContent().getDimension().getX() - 2.0f, minItemHeight, itemSpacing, true);
}

void List::refreshScrollBar() {
    const unsigned int total = getScrollLength(getItemCount());
    scrollBar->setTotalLength(total);
    const Vector dimension = getDimension();
    if (scrollBar->getVisibleLength() >= total) {
        scrollBar->setVisible(false, true);
        field->setDimension(dimension);
    } else {
        scrollBar->setVisible(true, true);
        field->setDimension(
            Vector(dimension.getX() - scrollBar->getDimension().getX() - 4.0f, dimension.getY()));
    }
}

void List::refresh() {
    // A bottom-aligned list without scroll bar places its rows by their
    // total height, which the first pass may still change.
    ListRows::refresh(
        scrollBar->isVisible(), [this] { return scrollBar->isVisible(); }, [this] { refreshItems(); },
        [this] { refreshScrollBar(); }, !scrollBar->isVisible() && isBottomAligned());
    refreshVisibleItems();
}

void List::refreshVisibleItems() {
    const Vector content = field->getContent().getDimension();
    float top = getTopItemOffset();
    if (!scrollBar->isVisible() && isBottomAligned()) {
        top = content.getY() - static_cast<float>(scrollBar->getTotalLength());
    }
    std::size_t slot = 0;
    ListRows::showVisibleItems(
        items, scrollBar->getScrolledLength(), top, static_cast<float>(scrollBar->getVisibleLength()),
        [&](std::size_t id, float y, float height) {
            if (slot == highlightSurfaces.size()) {
                auto ownedSurface = getFactory().createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "highlight");
                Surface* surface = ownedSurface.get();
                surface->setInteractive(false);
                surface->setVisible(false, false);
                field->addChild(std::move(ownedSurface));
                highlightSurfaces.push_back(surface);
            }
            Surface* surface = highlightSurfaces[slot++];
            surface->setPosition(Vector(0.0f, y));
            surface->setDimension(Vector(content.getX(), height));
            if ((highlight & HIGHLIGHT_SELECTION) != 0) {
                surface->setVisible(selectedItemIDs.count(static_cast<unsigned int>(id)) != 0, false);
            }
        });
    for (; slot < highlightSurfaces.size(); ++slot) {
        highlightSurfaces[slot]->setVisible(false, false);
    }
}

void List::addItem(AbstractListItem* item, bool refreshNow) {
    items.push_back(item);
    field->addChild(item);
    if (refreshNow) {
        refresh();
    }
    item->addReceiver(this);
    item->addReceiver(scrollBar);
}

void List::removeItem(unsigned int id) {
    if (id >= items.size()) {
        ORVEK_THROW(invalidID(id));
    }
    unfocus();
    AbstractListItem* item = items[id];
    field->removeChild(item);
    item->registerForDeletion();
    items.erase(items.begin() + id);
    selectedItemIDs.clear();
    selectedItemID = -1;
    refresh();
}

void List::removeItem(const std::string& name) {
    const int id = getItemID(name);
    if (id >= 0) {
        removeItem(static_cast<unsigned int>(id));
    }
}

void List::clearItems() {
    for (AbstractListItem* item : items) {
        field->removeChild(item);
        item->registerForDeletion();
    }
    items.clear();
    selectedItemIDs.clear();
    selectedItemID = -1;
    refresh();
}

AbstractListItem* List::getItem(unsigned int id) const {
    if (id >= items.size()) {
        ORVEK_THROW(invalidID(id));
    }
    return items[id];
}

AbstractListItem* List::getItem(const std::string& name) const {
    return getItem(static_cast<unsigned int>(getItemID(name)));
}

int List::getItemID(const std::string& name) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<AbstractListItem*> List::getVisibleItems() const {
    std::vector<AbstractListItem*> visible;
    for (AbstractListItem* item : items) {
        if (item->isVisible()) {
            visible.push_back(item);
        }
    }
    return visible;
}

void List::setSelectedItemID(int id, bool notify) {
    if (selectedItemID != -1) {
        previouslySelectedItemID = selectedItemID;
    }
    selectedItemIDs.clear();
    if (!isValidID(id)) {
        selectedItemID = -1;
    } else {
        selectedItemID = id;
        selectedItemIDs.insert(static_cast<unsigned int>(id));
        const auto start = static_cast<float>(getScrollLength(static_cast<unsigned int>(id)));
        const float height = items[static_cast<std::size_t>(id)]->getDimension().getY();
        const auto visible = static_cast<float>(scrollBar->getVisibleLength());
        const unsigned int scrolled = scrollBar->getScrolledLength();
        const auto belowView = static_cast<unsigned int>(std::max(0.0f, start + height - visible));
        const unsigned int aboveView = std::min(scrolled, static_cast<unsigned int>(start));
        scrollBar->setScrolledLength(std::max(belowView, aboveView));
    }
    if ((highlight & HIGHLIGHT_SELECTION) != 0) {
        refresh();
    }
    handledItemID = selectedItemID;
    if (notify) {
        sendMessage(MessageType::SELECTED, nullptr);
    }
}

void List::setSelectedItem(const std::string& name, bool notify) {
    setSelectedItemID(getItemID(name), notify);
}

void List::addToSelection(int id, bool notify) {
    if (!isValidID(id)) {
        return;
    }
    if (selectedItemID != -1) {
        previouslySelectedItemID = selectedItemID;
    }
    selectedItemIDs.insert(static_cast<unsigned int>(id));
    selectedItemID = id;
    if ((highlight & HIGHLIGHT_SELECTION) != 0) {
        refresh();
    }
    handledItemID = id;
    if (notify) {
        sendMessage(MessageType::SELECTED, nullptr);
    }
}

void List::addToSelection(const std::string& name, bool notify) {
    const int id = getItemID(name);
    if (id >= 0) {
        addToSelection(id, notify);
    }
}

void List::clearSelection() {
    selectedItemIDs.clear();
    selectedItemID = -1;
    refresh();
}

AbstractListItem* List::getSelectedItem() const {
    if (!isValidID(selectedItemID)) {
        ORVEK_THROW("No item is selected.");
    }
    return items[static_cast<std::size_t>(selectedItemID)];
}

AbstractListItem* List::getPreviouslySelectedItem() const {
    // Removing items leaves the ID as it was; one that names no item any
    // more counts as none.
    if (!isValidID(previouslySelectedItemID)) {
        ORVEK_THROW("No item was selected.");
    }
    return items[static_cast<std::size_t>(previouslySelectedItemID)];
}

AbstractListItem* List::getHandledItem() const {
    if (!isValidID(handledItemID)) {
        ORVEK_THROW("No item has been handled.");
    }
    return items[static_cast<std::size_t>(handledItemID)];
}

void List::setHandledItemID() {
    if (highlightSurfaces.empty() || items.empty()) {
        return;
    }
    const std::size_t top = getTopItemID();
    for (std::size_t id = top; id < items.size() && id < top + highlightSurfaces.size(); ++id) {
        if (items[id]->isUnderCursor()) {
            handledItemID = static_cast<int>(id);
            return;
        }
    }
}

int List::findVisibleItem(const orvek::core::Messenger* sender, unsigned int& slot) const {
    if (highlightSurfaces.empty() || items.empty()) {
        return -1;
    }
    const std::size_t top = getTopItemID();
    for (std::size_t id = top; id < items.size() && id < top + highlightSurfaces.size(); ++id) {
        if (static_cast<const orvek::core::Messenger*>(items[id]) == sender) {
            slot = static_cast<unsigned int>(id - top);
            return static_cast<int>(id);
        }
    }
    return -1;
}

void List::onMessage(const orvek::core::Message& message) {
    const unsigned int type = message.getType();
    if (message.getSender() == scrollBar && type == MessageType::ACTIVATED) {
        refresh();
        sendMessage(MessageType::SCROLLED, nullptr);
        return;
    }
    unsigned int slot = 0;
    const int id = findVisibleItem(message.getSender(), slot);
    if (id < 0 || !items[static_cast<std::size_t>(id)]->isEnabled()) {
        return;
    }
    switch (type) {
    case MessageType::HOVERED:
        handledItemID = id;
        if ((highlight & HIGHLIGHT_HOVER) != 0) {
            highlightSurfaces[slot]->setVisible(true, true);
        }
        sendMessage(MessageType::ACTIVATED, nullptr);
        break;
    case MessageType::UNHOVERED:
        handledItemID = id;
        if ((highlight & HIGHLIGHT_SELECTION) == 0) {
            highlightSurfaces[slot]->setVisible(false, true);
        }
        sendMessage(MessageType::TEXT_EDITED, nullptr);
        break;
    case MessageType::PRESSED: {
        const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
        const bool control = keyboard.isKeyActive(Key::LEFT_CONTROL) || keyboard.isKeyActive(Key::RIGHT_CONTROL);
        const bool shift = keyboard.isKeyActive(Key::LEFT_SHIFT) || keyboard.isKeyActive(Key::RIGHT_SHIFT);
        bool deselected = false;
        const auto pressed = static_cast<unsigned int>(id);
        if (multiSelect && (control || shift)) {
            if (control) {
                if (selectedItemID != -1) {
                    previouslySelectedItemID = selectedItemID;
                }
                if (selectedItemIDs.erase(pressed) != 0) {
                    if (!selectedItemIDs.empty()) {
                        selectedItemID = static_cast<int>(*selectedItemIDs.begin());
                    }
                    deselected = true;
                } else {
                    selectedItemIDs.insert(pressed);
                    selectedItemID = id;
                }
            } else {
                selectedItemIDs.clear();
                const int anchor = selectedItemID != -1 ? selectedItemID : 0;
                for (int i = std::min(anchor, id); i <= std::max(anchor, id); ++i) {
                    selectedItemIDs.insert(static_cast<unsigned int>(i));
                }
            }
            if ((highlight & HIGHLIGHT_SELECTION) != 0) {
                refresh();
            }
            handledItemID = id;
        } else if (id != selectedItemID || selectedItemIDs.size() > 1) {
            setSelectedItemID(id, false);
        }
        const Skin& skin = Skin::getActive();
        const auto variations = skin.getValue<unsigned int>("list.<xmlattr>.selectedSoundVariations", 1u);
        const auto sound = skin.getValue<std::string>("list.<xmlattr>.selectedSound", std::string());
        play(sound, variations);
        sendMessage(deselected ? MessageType::BRING_TO_BACK : MessageType::SELECTED, nullptr);
        break;
    }
    case MessageType::DOUBLE_PRESSED:
        sendMessage(MessageType::DOUBLE_PRESSED, nullptr);
        break;
    case MessageType::RIGHT_PRESSED:
        sendMessage(MessageType::VALUE_CHANGED, nullptr);
        break;
    default:
        break;
    }
}

} // namespace orvek::gui
