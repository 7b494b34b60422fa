#include "engine/GUI/ListRows.h"

#include "engine/GUI/AbstractListItem.h"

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

} // namespace orvek::gui
