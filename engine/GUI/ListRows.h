#pragma once

#include <cstddef>
#include <functional>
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

    // Fits every row to the given width and a height of at least
    // minItemHeight, with the spacing above and below its content. A
    // modified row takes its own dimension as content dimension, less its
    // left and right margins when subtractSides is set.
    static void fitItems(const std::vector<AbstractListItem*>& items, float width, unsigned int minItemHeight,
                         unsigned int itemSpacing, bool subtractSides);
    // Runs the row and scroll bar steps, and once more when the scroll bar
    // came or went (it changes the rows' width) or when again is set.
    static void refresh(bool scrollBarWasVisible, const std::function<bool()>& scrollBarVisible,
                        const std::function<void()>& refreshItems, const std::function<void()>& refreshScrollBar,
                        bool again = false);
    // Hides every row, then shows and places the rows from the scrolled
    // top down while they start within the visible length, starting at y;
    // each shown row also goes to shown(id, y, height).
    static void showVisibleItems(const std::vector<AbstractListItem*>& items, unsigned int scrolled, float y,
                                 float visibleLength,
                                 const std::function<void(std::size_t id, float y, float height)>& shown);
};

} // namespace orvek::gui
