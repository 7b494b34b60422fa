#pragma once

#include "engine/GUI/Button.h"

namespace orvek::gui {

class Image;

// A button with a picture centred on its face, drawn over the caption; the
// picture follows the press by one pixel like the caption.
class ImageButton : public Button {
public:
    explicit ImageButton(GUI& gui);
    ImageButton(const ImageButton& other);
    ~ImageButton() override;

    Component* clone() const override;

    // The skin's size of image buttons.
    static orvek::core::Vector getDefaultDimension();

    Image* getImage() const { return image; }

    void setDimension(const orvek::core::Vector& dimension) override;
    void setEnabled(bool enabled) override;
    void setPressed(bool pressed, bool fire) override;

private:
    Image* image;
};

} // namespace orvek::gui
