#pragma once

#include <vector>

namespace orvek::gui {

class AbstractListItem;

// Row geometry shared by the scrolling lists: the rows stand one below the
// other at their current heights, and the scroll bar counts whole pixels.
class ListRows {
public:
    // The height of the first n rows, added up in whole pixels as the
    // scroll bar counts them.
    static unsigned int getScrollLength(const std::vector<AbstractListItem*>& items, unsigned int n);
    // The first row whose bottom is at or below the scrolled length (0 when
    // there is none).
    static unsigned int getTopItemID(const std::vector<AbstractListItem*>& items, unsigned int scrolled);
    // How far the top row starts above the visible top (0 or negative).
    static float getTopItemOffset(const std::vector<AbstractListItem*>& items, unsigned int scrolled);
};

} // namespace orvek::gui
