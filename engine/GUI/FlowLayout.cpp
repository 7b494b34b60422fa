/*
 * Arranges components in rows in two passes: getDimensions measures each row and the whole block,
 * then reposition walks the same components again and places them from those measurements. Both
 * passes must skip the same components and break rows at the same places, because the second looks
 * up its row data by index. Without a container nothing is measured or moved.
 */
#include "engine/GUI/FlowLayout.h"

#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/GUI/Container.h"

namespace orvek::gui {

using orvek::core::Vector;

namespace {

// Widths and heights are whole pixels; a row that holds nothing (its cursor
// still before the first gap) measures 0 rather than wrapping around.
unsigned int toUnsigned(float value) {
    return value > 0.0f ? static_cast<unsigned int>(value) : 0u;
}

} // namespace

FlowLayout::FlowLayout(unsigned int alignment, const Vector& gap)
    : Layout(gap), alignment(alignment), collapseInvisible(true) {}

FlowLayout::FlowLayout(const FlowLayout& other) = default;

FlowLayout::~FlowLayout() = default;

Layout* FlowLayout::clone() const {
    return new FlowLayout(*this);
}

// Both passes ask this, so a collapsed component takes no width and no gap, and it keeps its
// former position.
bool FlowLayout::isSkipped(Component& component) const {
    return collapseInvisible && !component.isVisible();
}

// With width 100, gaps of 10 and three components of 40 by 20, the third would reach 140 and
// wraps: the row widths are 90 and 40, the one stored row height is 20, and the total height is 20
// + 10 + 20 = 50.
FlowLayout::Dimensions FlowLayout::getDimensions() const {
    Dimensions result;
    if (container == nullptr) {
        return result;
    }
    const float width = container->getDimension().getX();
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    unsigned int rowHeight = 0;
    for (Component* component : components) {
        if (isSkipped(*component)) {
            continue;
        }
        const Vector& size = component->getDimension();
        if (cursorX + size.getX() > width) {
            // The cursor already includes the gap after the row's last component, so one gap comes
            // off again.
            result.rowWidths.push_back(toUnsigned(cursorX - gap.getX()));
            result.rowHeights.push_back(rowHeight);
            cursorX = 0.0f;
            cursorY += gap.getY() + static_cast<float>(rowHeight);
            rowHeight = 0;
        }
        cursorX += size.getX() + gap.getX();
        rowHeight = std::max(rowHeight, toUnsigned(size.getY()));
    }
    // The last row is closed here because no wrap follows it. Its height enters only the total,
    // which leaves rowHeights one entry shorter than rowWidths.
    result.rowWidths.push_back(toUnsigned(cursorX - gap.getX()));
    result.height = toUnsigned(cursorY + static_cast<float>(rowHeight));
    return result;
}

void FlowLayout::reposition() {
    if (components.empty() || container == nullptr) {
        return;
    }
    const Dimensions measured = getDimensions();
    const Vector containerSize = container->getDimension();
    // Aligns a box of this row's width and the whole block's height. The y result is therefore the
    // top of the block for every row, and only row 0 uses it.
    const auto rowStart = [&](std::size_t row) {
        const float rowWidth = row < measured.rowWidths.size() ? static_cast<float>(measured.rowWidths[row]) : 0.0f;
        return orvek::core::Math::align(Vector(rowWidth, static_cast<float>(measured.height)), containerSize,
                                        alignment);
    };
    Vector cursor = rowStart(0);
    std::size_t row = 0;
    for (Component* component : components) {
        if (isSkipped(*component)) {
            continue;
        }
        const Vector& size = component->getDimension();
        if (cursor.getX() + size.getX() > containerSize.getX()) {
            // The x comes from the next row's own width, while y moves down by the height of the
            // row being left, so the index is raised only after both lookups.
            cursor.setX(rowStart(row + 1).getX());
            const float height = row < measured.rowHeights.size() ? static_cast<float>(measured.rowHeights[row]) : 0.0f;
            cursor.setY(cursor.getY() + gap.getY() + height);
            ++row;
        }
        component->setPosition(Vector(cursor.getX(), cursor.getY()));
        cursor.setX(cursor.getX() + size.getX() + gap.getX());
    }
}

} // namespace orvek::gui
