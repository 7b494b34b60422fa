#pragma once

#include "engine/GUI/ImageButton.h"

namespace orvek::gui {

// An image button showing the arrow picture in one of four directions.
class ArrowButton : public ImageButton {
public:
    enum Direction : unsigned int { UNTURNED = 0, TURNED_HALF = 1, TURNED_COUNTER_CLOCKWISE = 2, TURNED_CLOCKWISE = 3 };

    explicit ArrowButton(GUI& gui);
    ~ArrowButton() override;

    // Codes above 3 are stored and leave the picture as it was.
    virtual void setDirection(unsigned int direction);
    unsigned int getDirection() const { return direction; }

private:
    unsigned int direction;
};

} // namespace orvek::gui
