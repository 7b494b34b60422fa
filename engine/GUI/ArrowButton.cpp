/*
 * Keeps a direction code and turns one arrow texture to match it, so the four looks need a single
 * picture.
 */
#include "engine/GUI/ArrowButton.h"

#include "engine/GUI/Image.h"

namespace orvek::gui {

namespace {

const std::string ARROW_TEXTURE = "GUI/Arrow";

} // namespace

ArrowButton::ArrowButton(GUI& gui) : ImageButton(gui), direction(TURNED_HALF) {
    getImage()->setTexture(ARROW_TEXTURE);
    // The direction is set already, but this also turns the picture; inside a constructor the call
    // stays with this class's version.
    setDirection(TURNED_HALF);
}

ArrowButton::~ArrowButton() = default;

void ArrowButton::setDirection(unsigned int value) {
    switch (value) {
    case UNTURNED:
        getImage()->setTransformation(Image::UPRIGHT);
        break;
    case TURNED_HALF:
        getImage()->setTransformation(Image::TURN_HALF);
        break;
    case TURNED_COUNTER_CLOCKWISE:
        getImage()->setTransformation(Image::TURN_COUNTER_CLOCKWISE);
        break;
    case TURNED_CLOCKWISE:
        getImage()->setTransformation(Image::TURN_CLOCKWISE);
        break;
    default:
        break;
    }
    direction = value;
}

} // namespace orvek::gui
