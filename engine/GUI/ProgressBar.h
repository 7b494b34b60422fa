#pragma once

#include "engine/Core/Color.h"
#include "engine/GUI/Container.h"

namespace orvek::video {
class Text;
}

namespace orvek::gui {

class Label;
class Surface;

// A fraction from 0 to 1 shown as a coloured bar inside a field, with a
// centred caption on top. The bar grows from one side (direction 0 bottom,
// 1 left, 2 right, 3 top), its colour moves from the start to the end colour
// in HSV as the fraction grows, and the fraction can glide to a target over
// a set duration.
class ProgressBar : public Container {
public:
    explicit ProgressBar(GUI& gui);
    ~ProgressBar() override;

    virtual void setCaption(const orvek::video::Text& caption);
    virtual void setDirection(unsigned int direction);
    virtual void setDuration(double seconds);
    virtual void setEndColor(const orvek::core::Color& color);
    // Clamped to [0, 1]; a running glide goes on.
    virtual void setPercentage(double percentage);
    // Clamped to [0, 1]; starts a glide unless the value is shown or already the target.
    virtual void setTargetPercentage(double target);
    virtual void setStartColor(const orvek::core::Color& color);

    double getPercentage() const { return percentage; }
    double getTargetPercentage() const { return targetPercentage; }
    unsigned int getDirection() const { return direction; }
    Surface* getBar() const { return bar; }
    Surface* getBackground() const { return background; }
    Label* getLabel() const { return label; }

    // Places, sizes and colours the bar for the current percentage.
    void refresh();

    void update(unsigned int elapsed) override;
    void setDimension(const orvek::core::Vector& dimension) override;

private:
    Surface* bar = nullptr;
    Surface* background = nullptr;
    unsigned int direction = 1;
    double duration = 1.0;
    double elapsed = 0.0;
    orvek::core::Color endColor = orvek::core::Color::WHITE;
    double percentage = 0.0;
    Label* label = nullptr;
    orvek::core::Color startColor = orvek::core::Color::WHITE;
    double startPercentage = 0.0;
    double targetPercentage = -1.0;
};

} // namespace orvek::gui
