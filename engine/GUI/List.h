#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/GUI/Container.h"

namespace orvek::gui {

class AbstractListItem;
class Field;
class ScrollBar;
class Surface;

// A framed field that stacks list items from top to bottom, with a vertical
// scroll bar at its right edge while they do not fit, row highlights for the
// hovered and the selected items, and single or multiple selection (Control
// toggles, Shift selects a range). It turns its items' mouse messages into
// its own notifications; owners then ask for the selected or handled item.
// An item's ID is its index in the list.
class List : public Container {
public:
    // The bits of the highlight set.
    static constexpr unsigned int HIGHLIGHT_HOVER = 1;
    static constexpr unsigned int HIGHLIGHT_SELECTION = 2;

    explicit List(GUI& gui);
    ~List() override;

    void setDimension(const orvek::core::Vector& dimension) override;
    // Only the bottom row (6, 7, 8) has an effect: rows then sit against the
    // bottom while the scroll bar is hidden.
    void setAlignment(unsigned int alignment);
    void setItemSpacing(unsigned int spacing);
    void setMinItemHeight(unsigned int height);
    void setHighlight(unsigned int highlight) { this->highlight = highlight; }
    void setMultiSelect(bool multiSelect) { this->multiSelect = multiSelect; }
    unsigned int getAlignment() const { return alignment; }
    unsigned int getItemSpacing() const { return itemSpacing; }
    unsigned int getHighlight() const { return highlight; }
    bool isMultiSelect() const { return multiSelect; }

    void refresh();
    void refreshItems();
    void refreshScrollBar();
    void refreshVisibleItems();
    void setScrolledLength(unsigned int length);

    // The list takes the item over; without the refresh it is laid out at the next one.
    virtual void addItem(AbstractListItem* item, bool refresh);
    // The same for an item made for the list; the item, which the list now owns.
    template <typename T>
    T* addItem(std::unique_ptr<T> item, bool refresh) {
        addItem(static_cast<AbstractListItem*>(item.get()), refresh);
        return item.release();
    }
    // Throws for an ID not below the item count.
    void removeItem(unsigned int id);
    void removeItem(const std::string& name);
    void clearItems();
    AbstractListItem* getItem(unsigned int id) const;
    AbstractListItem* getItem(const std::string& name) const;
    // The first item of that name, −1 when none.
    int getItemID(const std::string& name) const;
    const std::vector<AbstractListItem*>& getItems() const { return items; }
    unsigned int getItemCount() const { return static_cast<unsigned int>(items.size()); }
    bool isEmpty() const { return items.empty(); }
    std::vector<AbstractListItem*> getVisibleItems() const;
    Field* getField() const { return field; }
    ScrollBar* getScrollBar() const { return scrollBar; }
    const std::vector<Surface*>& getHighlightSurfaces() const { return highlightSurfaces; }

    // The sum of the first n items' heights.
    unsigned int getScrollLength(unsigned int n) const;
    // The first item at least partly visible, 0 when none.
    unsigned int getTopItemID() const;
    // The top item's y relative to the top of the view (0 or negative).
    float getTopItemOffset() const;

    void setSelectedItemID(int id, bool notify);
    void setSelectedItem(const std::string& name, bool notify);
    void addToSelection(int id, bool notify);
    void addToSelection(const std::string& name, bool notify);
    void clearSelection();
    int getSelectedItemID() const { return selectedItemID; }
    const std::unordered_set<unsigned int>& getSelectedItemsIDs() const { return selectedItemIDs; }
    int getPreviouslySelectedItemID() const { return previouslySelectedItemID; }
    int getHandledItemID() const { return handledItemID; }
    // Each throws when its ID names no item.
    AbstractListItem* getSelectedItem() const;
    AbstractListItem* getPreviouslySelectedItem() const;
    AbstractListItem* getHandledItem() const;
    // The visible item under the cursor becomes the handled item.
    void setHandledItemID();

    void onMessage(const orvek::core::Message& message) override;

private:
    bool isBottomAligned() const;
    bool isValidID(int id) const { return id >= 0 && static_cast<std::size_t>(id) < items.size(); }
    // The window of items that may have sent a message: from the top item on,
    // as many as there are row slots.
    int findVisibleItem(const orvek::core::Messenger* sender, unsigned int& slot) const;

    unsigned int alignment = 1;
    int handledItemID = -1;
    unsigned int highlight = HIGHLIGHT_SELECTION;
    Field* field = nullptr;
    std::vector<AbstractListItem*> items;
    unsigned int itemSpacing = 3;
    unsigned int minItemHeight = 0;
    bool multiSelect = false;
    int previouslySelectedItemID = -1;
    ScrollBar* scrollBar = nullptr;
    int selectedItemID = -1;
    std::unordered_set<unsigned int> selectedItemIDs;
    std::vector<Surface*> highlightSurfaces;
};

} // namespace orvek::gui
