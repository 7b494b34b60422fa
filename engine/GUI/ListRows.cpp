#include "engine/GUI/ListRows.h"

#include "engine/GUI/AbstractListItem.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"

namespace orvek::gui {

unsigned int ListRows::getScrollLength(const std::vector<AbstractListItem*>& items, unsigned int n) {
    unsigned int length = 0;
    for (unsigned int i = 0; i < n && i < items.size(); ++i) {
        length = static_cast<unsigned int>(static_cast<float>(length) + items[i]->getDimension().getY());
    }
    return length;
}

unsigned int ListRows::getTopItemID(const std::vector<AbstractListItem*>& items, unsigned int scrolled) {
    const auto length = static_cast<float>(scrolled);
    float sum = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        sum += items[i]->getDimension().getY();
        if (sum >= length) {
            return static_cast<unsigned int>(i);
        }
    }
    return 0;
}

float ListRows::getTopItemOffset(const std::vector<AbstractListItem*>& items, unsigned int scrolled) {
    const auto length = static_cast<float>(scrolled);
    float sum = 0.0f;
    for (AbstractListItem* item : items) {
        const float height = item->getDimension().getY();
        sum += height;
        if (sum >= length) {
            return sum - length - height;
        }
    }
    return 0.0f;
}

void ListRows::fitItems(const std::vector<AbstractListItem*>& items, float width, unsigned int minItemHeight,
                        unsigned int itemSpacing, bool subtractSides) {
    using orvek::core::Box;
    using orvek::core::Vector;
    const auto spacing = static_cast<float>(itemSpacing);
    for (AbstractListItem* item : items) {
        const float minHeight = std::max(std::trunc(item->getMinDimension().getY()), static_cast<float>(minItemHeight));
        item->setMinDimension(Vector(width, minHeight));
        item->setMaxDimension(Vector(width, item->getMaxDimension().getY()));
        const bool modified = item->isModified();
        const Box margin = item->getContentMargin();
        item->setContentMargin(Box(Vector(margin.getMinCorner().getX(), spacing),
                                   Vector(margin.getMaxCorner().getX(), spacing)));
        if (modified) {
            const float sides = subtractSides ? margin.getMinCorner().getX() + margin.getMaxCorner().getX() : 0.0f;
            item->setContentDimension(item->getDimension() - Vector(sides, 0.0f));
        }
    }
}

void ListRows::refresh(bool scrollBarWasVisible, const std::function<bool()>& scrollBarVisible,
                       const std::function<void()>& refreshItems, const std::function<void()>& refreshScrollBar,
                       bool again) {
    refreshItems();
    refreshScrollBar();
    if (scrollBarVisible() != scrollBarWasVisible || again) {
        refreshItems();
        refreshScrollBar();
    }
}

void ListRows::showVisibleItems(const std::vector<AbstractListItem*>& items, unsigned int scrolled, float y,
                                float visibleLength,
                                const std::function<void(std::size_t id, float y, float height)>& shown) {
    for (AbstractListItem* item : items) {
        item->setVisible(false, true);
    }
    for (std::size_t id = items.empty() ? 0 : getTopItemID(items, scrolled); id < items.size() && y <= visibleLength;
         ++id) {
        AbstractListItem* item = items[id];
        const float height = item->getDimension().getY();
        item->setPosition(orvek::core::Vector(1.0f, y));
        item->setVisible(true, true);
        shown(id, y, height);
        y += height;
    }
}

} // namespace orvek::gui
