#pragma once

#include <vector>

#include "engine/GUI/Layout.h"

namespace orvek::gui {

// Puts components left to right in rows, opens a new row when the next one
// does not fit into the container's width, and aligns each row by its own
// width and the block of rows by its height inside the container.
class FlowLayout : public Layout {
public:
    // The measured rows: heights of every row but the last, widths of every
    // row, and the total height.
    struct Dimensions {
        std::vector<unsigned int> rowHeights;
        std::vector<unsigned int> rowWidths;
        unsigned int height = 0;
    };

    FlowLayout(unsigned int alignment, const orvek::core::Vector& gap);
    FlowLayout(const FlowLayout& other);
    ~FlowLayout() override;

    Layout* clone() const override;
    void reposition() override;

    // Take effect at the next reposition.
    void setAlignment(unsigned int alignment) { this->alignment = alignment; }
    unsigned int getAlignment() const { return alignment; }
    void setCollapseInvisible(bool collapse) { collapseInvisible = collapse; }
    bool isCollapseInvisible() const { return collapseInvisible; }

    Dimensions getDimensions() const;

private:
    bool isSkipped(Component& component) const;

    unsigned int alignment;
    bool collapseInvisible;
};

} // namespace orvek::gui
