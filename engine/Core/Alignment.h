#pragma once

namespace orvek::core {

// Placement of an extent inside another: row (top, middle, bottom) * 3 plus
// column (left, centre, right).
class Alignment {
public:
    enum TYPE {
        TOP_LEFT = 0,
        TOP_CENTER = 1,
        TOP_RIGHT = 2,
        CENTER_LEFT = 3,
        CENTER = 4,
        CENTER_RIGHT = 5,
        BOTTOM_LEFT = 6,
        BOTTOM_CENTER = 7,
        BOTTOM_RIGHT = 8
    };

    Alignment() = delete;
};

} // namespace orvek::core
