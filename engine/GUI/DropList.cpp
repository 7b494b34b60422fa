/*
 * Keeps the items in a hidden drop field and shows a clone of the selected one in the closed box.
 * Layout runs through refresh, which fits the items, sizes the box, drop container and scroll bar,
 * and then places the rows for the current scroll position; refreshSelectedItem rebuilds the clone
 * separately. Messages from the box, the arrow, the items and the scroll bar meet in onMessage,
 * which opens or closes the list, moves the hover highlight or makes a choice through
 * setSelectedItemID. Items added while the list is closed wait for open to lay them out.
 */
#include "engine/GUI/DropList.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/ListRows.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"

namespace orvek::gui {

using orvek::core::Box;
using orvek::core::Vector;

DropList::DropList(GUI& gui, const Vector& position, const Vector& dimension)
    : Container(gui, position, dimension) {
    GUIFactory& factory = getFactory();
    const Vector zero(0.0f, 0.0f);
    field = addChild(factory.createField(zero, zero, nullptr));
    field->setContentMargin(Vector(2.0f, 1.0f));
    field->getContent().setClipMode(ClipMode::BOX);
    field->addReceiver(this);
    arrowButton = addChild(factory.createArrowButton());
    arrowButton->setDirection(1);
    arrowButton->addReceiver(this);
    dropContainer = addChild(factory.createContainer(zero, zero));
    // The drop container is placed outside the box's own bounds, below or above it, so it does not
    // use the BOX clipping of the two fields.
    dropContainer->setClipMode(ClipMode::SCREEN);
    dropField = dropContainer->addChild(factory.createField());
    dropField->setContentMargin(Vector(2.0f, 2.0f));
    dropField->getContent().setClipMode(ClipMode::BOX);
    dropContainer->setBlendFactor(0.0);
    dropContainer->setVisible(false, true);
    scrollBar = dropContainer->addChild(factory.createScrollBar());
    scrollBar->setVisible(false, true);
    scrollBar->addReceiver(this);
    // Both highlights are non-interactive, so that they do not take the mouse from the items they
    // lie over.
    for (Surface** highlight : {&selectionHighlight, &hoverHighlight}) {
        *highlight = dropField->addChild(factory.createSurface(zero, zero, "highlight"));
        (*highlight)->setInteractive(false);
        (*highlight)->setVisible(false, true);
    }
    // Must come last: it runs the whole layout, which uses the fields, the arrow button, the
    // scroll bar and the selection highlight created above.
    setDimension(getDimension());
}

DropList::~DropList() = default;

void DropList::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    refresh();
    // The shown copy is cut to the box's width, so a new size needs a new copy.
    refreshSelectedItem();
}

bool DropList::isOpen() const {
    return dropContainer->isVisible();
}

// The scroll distance that brings item n to the top; called with the item count, it gives the
// length of the whole list.
unsigned int DropList::getScrollLength(unsigned int n) const {
    return ListRows::getScrollLength(items, n);
}

unsigned int DropList::getTopItemID() const {
    return ListRows::getTopItemID(items, scrollBar->getScrolledLength());
}

float DropList::getTopItemOffset() const {
    return ListRows::getTopItemOffset(items, scrollBar->getScrolledLength());
}

void DropList::refreshItems() {
    ListRows::fitItems(items, dropField->getContent().getDimension().getX() - 2.0f, minItemHeight, itemSpacing,
                       false);
}

void DropList::refreshScrollBar() {
    const unsigned int total = getScrollLength(getItemCount());
    // A list 250 long shows 180 of it and scrolls; one 120 long shows all 120 and needs no scroll
    // bar. With margins of 2 above and below, the drop container is 184 or 124 high.
    const unsigned int visible = std::min(total, MAX_VISIBLE_LENGTH);
    scrollBar->setVisibleLength(visible);
    scrollBar->setTotalLength(total);
    const Vector dimension = getDimension();
    const Box& margin = dropField->getContentMargin();
    dropContainer->setDimension(Vector(dimension.getX(), static_cast<float>(visible) + margin.getMinCorner().getY() +
                                                             margin.getMaxCorner().getY()));
    // The arrow takes the right 16 pixels and leaves a gap of 4: a box 200 wide has a field of 180
    // and the arrow at 184.
    field->setDimension(Vector(dimension.getX() - 20.0f, dimension.getY()));
    arrowButton->setPosition(Vector(dimension.getX() - 16.0f, 0.0f));
    arrowButton->setDimension(Vector(16.0f, dimension.getY()));
    const Vector container = dropContainer->getDimension();
    if (visible >= total) {
        dropField->setDimension(container);
        scrollBar->setVisible(false, true);
    } else {
        // The drop field narrows to the width of the closed field, so the scroll bar stands in the
        // same column as the arrow button. This also narrows the items at the next refreshItems.
        dropField->setDimension(Vector(field->getDimension().getX(), container.getY()));
        scrollBar->setPosition(Vector(container.getX() - 16.0f, 0.0f));
        scrollBar->setDimension(Vector(16.0f, container.getY()));
        scrollBar->setVisible(true, true);
    }
}

void DropList::refresh() {
    // The two steps depend on each other: the items are fitted to the drop field's width, while
    // their total length decides whether a scroll bar takes part of that width. ListRows::refresh
    // therefore gets the bar's state from before and a way to ask for it afterwards.
    ListRows::refresh(
        scrollBar->isVisible(), [this] { return scrollBar->isVisible(); }, [this] { refreshItems(); },
        [this] { refreshScrollBar(); });
    refreshVisibleItems();
    // An open list filled anew (its owner's rows changed while the player
    // reads them) is as high as its rows and keeps to its side of the box.
    if (dropContainer->isVisible()) {
        refreshDropContainerPosition();
    }
}

void DropList::refreshVisibleItems() {
    // Hidden first and shown again only if the selected item is among the visible rows, so the
    // highlight disappears when that item is scrolled out.
    selectionHighlight->setVisible(false, true);
    const float contentWidth = dropField->getContent().getDimension().getX();
    ListRows::showVisibleItems(items, scrollBar->getScrolledLength(), getTopItemOffset(),
                               static_cast<float>(scrollBar->getVisibleLength()),
                               [&](std::size_t id, float y, float height) {
                                   if (static_cast<int>(id) == selectedItemID) {
                                       selectionHighlight->setPosition(Vector(0.0f, y));
                                       selectionHighlight->setDimension(Vector(contentWidth, height));
                                       selectionHighlight->setVisible(true, true);
                                   }
                               });
}

// Replaces the copy in the closed box. With no valid selection the old copy goes and the box stays
// empty.
void DropList::refreshSelectedItem() {
    if (shownItem != nullptr) {
        field->removeChild(shownItem);
        shownItem->registerForDeletion();
        shownItem = nullptr;
    }
    if (selectedItemID < 0 || static_cast<std::size_t>(selectedItemID) >= items.size()) {
        return;
    }
    shownItem = items[static_cast<std::size_t>(selectedItemID)]->clone();
    // A hint set on the list itself takes precedence over the one the copied item brings along.
    if (ownHint && getHint() != nullptr) {
        shownItem->setHint(cloneHint());
    }
    shownItem->setContentMargin(Vector(0.0f, 0.0f));
    // The copy takes the box's width left of the arrow, whatever width the
    // item had in the list (none before the list's first layout): its
    // caption is cut to that width, never drawn under the arrow.
    const Vector room = field->getContent().getDimension() - Vector(2.0f, 0.0f);
    shownItem->setMaxDimension(room);
    // A box too narrow to leave any room still gives the copy a width of 1, not zero or a negative
    // one.
    shownItem->setDimension(Vector(std::max(room.getX(), 1.0f), shownItem->getStoredDimension().getY()));
    cutShownCaption();
    if (!enabled) {
        shownItem->setEnabled(false);
    }
    field->addChild(shownItem);
    shownItem->align(orvek::core::Alignment::CENTER_LEFT);
    // Half of the 2 pixels held back from the room above goes to the left of the copy, the other
    // half stays on its right.
    shownItem->move(Vector(1.0f, 0.0f));
    shownItem->setVisible(true, false);
    // addItem made the scroll bar a receiver of the list's item; the copy in the closed box must
    // not drive it.
    shownItem->removeReceiver(scrollBar);
}

void DropList::cutShownCaption() {
    auto* row = dynamic_cast<ListItem*>(shownItem);
    if (row == nullptr) {
        return;
    }
    // Lays the copy out at its width; the centre caption's limit is then the
    // room its side captions leave.
    shownItem->getDimension();
    Label* caption = row->getCenterLabel();
    const orvek::video::Text& text = caption->getCaption();
    const float width = caption->getMaxDimension().getX();
    orvek::video::Video& video = getVideo();
    // Nothing is cut without text, without a width limit, or when the widest line fits: with a
    // limit of 80, a line of 75 stays as it is and one of 95 is cut.
    if (text.getLines().empty() || width <= 0.0f || static_cast<float>(text.getMaxLineWidth(video)) <= width) {
        return;
    }
    // The box has room for one line: a caption wider than its room ends in
    // "..." on that line, where the list's own row would wrap it.
    caption->setAutoSize(false);
    caption->setWordWrap(false);
    caption->setWordCut(true);
    caption->setDimension(Vector(width, static_cast<float>(text.getLines().front().getHeight(video))));
    // The copy's height follows its caption's one line, not the lines it
    // was laid out in before: the box centres the copy by that height.
    shownItem->setModified(true);
}

// Tries the place below first, because the check needs the absolute position there. If the list
// would pass the bottom of the screen it goes above with the same gap of 4: a list 184 high is
// placed at -188 and ends at -4.
void DropList::refreshDropContainerPosition() {
    dropContainer->setPosition(Vector(0.0f, getDimension().getY() + 4.0f));
    const float height = dropContainer->getDimension().getY();
    if (dropContainer->getAbsolutePosition().getY() + height > getGUI().getDimension().getY()) {
        dropContainer->setPosition(Vector(0.0f, -height - 4.0f));
    }
}

void DropList::addItem(AbstractListItem* item) {
    items.push_back(item);
    dropField->addChild(item);
    // Sent before the list is laid out again, so a receiver must not rely on the new item's
    // position or size.
    sendMessage(MessageType::ACTIVATED, nullptr);
    item->addReceiver(this);
    item->addReceiver(scrollBar);
    if (dropContainer->isVisible()) {
        refresh();
    }
}

void DropList::clearItems() {
    for (AbstractListItem* item : items) {
        dropField->removeChild(item);
        // Registered for deletion instead of deleted here, since this may run inside a message
        // that one of the items is sending, such as the release that chose it.
        item->registerForDeletion();
    }
    items.clear();
    // Also resets the handled item, as setSelectedItemID sets both. No VALUE_CHANGED is sent for
    // the cleared selection.
    setSelectedItemID(-1, false);
    refresh();
    refreshSelectedItem();
}

AbstractListItem* DropList::getItem(unsigned int id) const {
    if (id >= items.size()) {
        ORVEK_THROW("Invalid item ID.");
    }
    return items[id];
}

// With duplicate names the first item wins; an unknown name gives -1.
int DropList::getItemIDFromName(const std::string& name) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Choosing the item that is already selected still rebuilds the copy and, with notify, sends
// VALUE_CHANGED. An ignored ID sends nothing.
void DropList::setSelectedItemID(int id, bool notify) {
    if (id >= 0 && static_cast<std::size_t>(id) >= items.size()) {
        return;
    }
    selectedItemID = std::max(id, -1);
    refreshSelectedItem();
    if (dropContainer->isVisible()) {
        // The open list marks its new choice.
        refreshVisibleItems();
    }
    if (!ownHint && selectedItemID >= 0) {
        setHint(items[static_cast<std::size_t>(selectedItemID)]->cloneHint());
        // setHint has just marked the hint as the list's own. Taking the mark back lets the next
        // selected item replace it.
        ownHint = false;
    }
    handledItemID = selectedItemID;
    if (notify) {
        sendMessage(MessageType::VALUE_CHANGED, nullptr);
    }
}

// An unknown name clears the selection, because the lookup then gives -1.
void DropList::setSelectedItem(const std::string& name, bool notify) {
    setSelectedItemID(getItemIDFromName(name), notify);
}

// Throws when nothing is selected, so check getSelectedItemID first where that can happen.
AbstractListItem* DropList::getSelectedItem() const {
    if (selectedItemID < 0 || static_cast<std::size_t>(selectedItemID) >= items.size()) {
        ORVEK_THROW("No item is selected.");
    }
    return items[static_cast<std::size_t>(selectedItemID)];
}

AbstractListItem* DropList::getHandledItem() const {
    if (handledItemID < 0 || static_cast<std::size_t>(handledItemID) >= items.size()) {
        ORVEK_THROW("No item has been handled.");
    }
    return items[static_cast<std::size_t>(handledItemID)];
}

void DropList::setEnabled(bool value) {
    arrowButton->setEnabled(value);
    if (shownItem != nullptr) {
        shownItem->setEnabled(value);
    }
    // refreshSelectedItem reads this flag, so a copy made while the list is disabled is disabled
    // too.
    enabled = value;
}

// The box and the arrow each get their own clone, taken after the base class has the new hint.
// Setting null ends the list's own hint, and later selections supply theirs again.
void DropList::setHint(std::unique_ptr<Component> hint) {
    Component::setHint(std::move(hint));
    field->setHint(cloneHint());
    arrowButton->setHint(cloneHint());
    ownHint = getHint() != nullptr;
}

void DropList::open() {
    arrowButton->setDirection(0);
    dropContainer->setVisible(true, true);
    // The lengths (and, the list being open, its place) are brought up to
    // date before the selected item is scrolled to the top, so that the first
    // opening after adding items shows it too.
    refresh();
    // With item 3 selected this is the length of items 0 to 2, which puts item 3 at the top;
    // without a selection the list starts at 0.
    scrollBar->setScrolledLength(getScrollLength(selectedItemID >= 0 ? static_cast<unsigned int>(selectedItemID) : 0));
    // refresh placed the rows for the old scroll position, so they are placed again for the new
    // one.
    refreshVisibleItems();
}

void DropList::close() {
    arrowButton->setDirection(1);
    dropContainer->setVisible(false, true);
}

bool DropList::handle() {
    if (Container::handle()) {
        return true;
    }
    if (!dropContainer->isVisible()) {
        return false;
    }
    getGUI().setFocus(nullptr);
    if (!getInput().getMouse()->isButtonPress(0)) {
        // While open, the list reports input as handled until a press outside its children closes
        // it; that press returns false and can go on to other components.
        return true;
    }
    close();
    return false;
}

void DropList::onMessage(const orvek::core::Message& message) {
    if (!enabled) {
        return;
    }
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == field || sender == arrowButton || (shownItem != nullptr && sender == shownItem)) {
        if (type == MessageType::PRESSED) {
            bringToFront();
            if (dropContainer->isVisible()) {
                close();
            } else {
                open();
            }
        } else if (type == MessageType::WHEEL_SCROLLED && !dropContainer->isVisible()) {
            // The closed list passes the wheel on to its own receivers; while it is open, a wheel
            // message from the box is dropped.
            sendMessage(MessageType::WHEEL_SCROLLED, message.getData());
        }
        return;
    }
    if (!dropContainer->isVisible()) {
        return;
    }
    int found = -1;
    if (!items.empty()) {
        const std::size_t top = getTopItemID();
        // With item 10 at the top, items 10 to 59 are searched.
        for (std::size_t id = top; id < items.size() && id < top + MAX_MESSAGE_ITEMS; ++id) {
            if (static_cast<const orvek::core::Messenger*>(items[id]) == sender) {
                found = static_cast<int>(id);
                break;
            }
        }
    }
    if (found < 0) {
        if (sender == scrollBar && type == MessageType::ACTIVATED) {
            // The scroll position has changed, so the rows and the selection highlight are placed
            // anew.
            refreshVisibleItems();
        }
        return;
    }
    AbstractListItem* item = items[static_cast<std::size_t>(found)];
    switch (type) {
    case MessageType::HOVERED:
        handledItemID = found;
        // Items and highlight share the drop field as parent, so the item's y can be used
        // directly.
        hoverHighlight->setPosition(Vector(0.0f, item->getPosition().getY()));
        hoverHighlight->setDimension(
            Vector(dropField->getContent().getDimension().getX(), item->getDimension().getY()));
        hoverHighlight->setVisible(true, true);
        break;
    case MessageType::UNHOVERED:
        handledItemID = found;
        hoverHighlight->setVisible(false, true);
        break;
    case MessageType::RELEASED: {
        arrowButton->setDirection(1);
        hoverHighlight->setVisible(false, true);
        // Closed before the choice is made, so that receivers of VALUE_CHANGED find the list
        // closed. The item is not used after that call, since a receiver may clear the list.
        dropContainer->setVisible(false, true);
        setSelectedItemID(found, true);
        const Skin& skin = Skin::getActive();
        const auto variations = skin.getValue<unsigned int>("dropList.<xmlattr>.selectedSoundVariations", 1u);
        const auto sound = skin.getValue<std::string>("dropList.<xmlattr>.selectedSound", std::string());
        play(sound, variations);
        break;
    }
    default:
        break;
    }
}

} // namespace orvek::gui
