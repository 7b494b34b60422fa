#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/Container.h"

namespace orvek::gui {

class AbstractListItem;
class ArrowButton;
class Field;
class ScrollBar;
class Surface;

// The drop-down list. Closed, a framed box shows a copy of the selected item
// beside an arrow button; a press on either opens a drop container under the
// box (above it when there is no room below) with the items, a scroll bar
// when they are taller than 180 pixels, and highlights for the hovered and
// the selected item. Releasing the button over an item chooses it and sends
// MessageType::VALUE_CHANGED; a press anywhere else closes the list.
class DropList : public Container {
public:
    // The open list shows at most this height of items before it scrolls.
    static constexpr unsigned int MAX_VISIBLE_LENGTH = 180;
    // Messages of items further than this below the top item are ignored.
    static constexpr unsigned int MAX_MESSAGE_ITEMS = 50;

    DropList(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension);
    ~DropList() override;

    void setDimension(const orvek::core::Vector& dimension) override;
    void setItemSpacing(unsigned int spacing) { itemSpacing = spacing; }
    void setMinItemHeight(unsigned int height) { minItemHeight = height; }

    void refresh();
    void refreshItems();
    void refreshScrollBar();
    void refreshVisibleItems();
    void refreshSelectedItem();
    void refreshDropContainerPosition();
    unsigned int getScrollLength(unsigned int n) const;
    unsigned int getTopItemID() const;
    float getTopItemOffset() const;

    // Takes the item over and sends MessageType::ACTIVATED; it is laid out at the next refresh.
    void addItem(AbstractListItem* item);
    // The same for an item made for the list; the item, which the list now owns.
    template <typename T>
    T* addItem(std::unique_ptr<T> item) {
        addItem(static_cast<AbstractListItem*>(item.get()));
        return item.release();
    }
    void clearItems();
    // Throws for an ID not below the item count.
    AbstractListItem* getItem(unsigned int id) const;
    unsigned int getItemCount() const { return static_cast<unsigned int>(items.size()); }
    const std::vector<AbstractListItem*>& getItems() const { return items; }
    int getItemIDFromName(const std::string& name) const;

    // An ID not below the item count is ignored; a negative one clears the selection.
    void setSelectedItemID(int id, bool notify);
    void setSelectedItem(const std::string& name, bool notify);
    int getSelectedItemID() const { return selectedItemID; }
    int getHandledItemID() const { return handledItemID; }
    AbstractListItem* getSelectedItem() const;
    AbstractListItem* getHandledItem() const;

    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool enabled);
    bool isOpen() const;

    ArrowButton* getArrowButton() const { return arrowButton; }
    Container* getDropContainer() const { return dropContainer; }
    Field* getDropField() const { return dropField; }
    Field* getField() const { return field; }
    Surface* getHoverHighlight() const { return hoverHighlight; }
    Surface* getSelectionHighlight() const { return selectionHighlight; }
    ScrollBar* getScrollBar() const { return scrollBar; }
    // The copy of the selected item in the closed box, or null.
    AbstractListItem* getShownItem() const { return shownItem; }

    bool handle() override;
    void setHint(std::unique_ptr<Component> hint) override;
    using Component::setHint;
    void onMessage(const orvek::core::Message& message) override;

private:
    void open();
    void close();
    // Cuts the shown copy's centre caption to one line within the box.
    void cutShownCaption();

    ArrowButton* arrowButton = nullptr;
    Container* dropContainer = nullptr;
    Field* dropField = nullptr;
    bool enabled = true;
    Field* field = nullptr;
    int handledItemID = -1;
    Surface* hoverHighlight = nullptr;
    std::vector<AbstractListItem*> items;
    unsigned int itemSpacing = 3;
    unsigned int minItemHeight = 0;
    bool ownHint = false;
    AbstractListItem* shownItem = nullptr;
    Surface* selectionHighlight = nullptr;
    ScrollBar* scrollBar = nullptr;
    int selectedItemID = -1;
};

} // namespace orvek::gui
