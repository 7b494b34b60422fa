#include "engine/GUI/ImageButton.h"

#include <algorithm>

#include "engine/Core/Color.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Skin.h"

namespace orvek::gui {

namespace {

const std::string DIMENSION_KEY = "imageButton.<xmlattr>.dimension";
// The image's inset from the button's shorter side.
constexpr float IMAGE_INSET = 4.0f;

} // namespace

ImageButton::ImageButton(GUI& gui) : Button(gui), image(nullptr) {
    image = addChild(getFactory().createImage(orvek::core::Vector(), orvek::core::Vector(), ""));
    image->setAutoSize(false);
    image->setInteractive(false);
    Button::setAutoSize(false);
    ImageButton::setDimension(getDefaultDimension());
}

ImageButton::ImageButton(const ImageButton& other) : Button(other), image(nullptr) {
    image = new Image(*other.image);
    Container::addChild(image);
}

ImageButton::~ImageButton() = default;

Component* ImageButton::clone() const { return new ImageButton(*this); }

orvek::core::Vector ImageButton::getDefaultDimension() {
    return orvek::core::Vector(Skin::getActive().getValue<std::string>(DIMENSION_KEY));
}

void ImageButton::setDimension(const orvek::core::Vector& dimension) {
    Button::setDimension(dimension);
    const orvek::core::Vector stored = getStoredDimension();
    const float side = std::max(0.0f, std::min(stored.getX(), stored.getY()) - IMAGE_INSET);
    image->setDimension(orvek::core::Vector(side, side, 0.0f, 1.0f));
    image->center();
}

void ImageButton::setPressed(bool pressed, bool fire) {
    Button::setPressed(pressed, fire);
    image->center();
    if (pressed) {
        image->move(orvek::core::Vector(1.0f, 1.0f, 0.0f, 1.0f));
    }
}

void ImageButton::setEnabled(bool enabled) {
    Button::setEnabled(enabled);
    // The skin's muted colour, as the caption's: a picture tinted darker than
    // the button's face (a disabled check box's cross, a drop list's arrow)
    // would vanish into it.
    image->setColor(enabled ? orvek::core::Color::WHITE : Skin::getDisabledColor());
}

} // namespace orvek::gui
