/*
 * Keeps a fraction and turns it into the size, place and colour of an inner bar in refresh, which
 * runs after a change of fraction, direction or dimension. For a glide, setTargetPercentage
 * records start and target and switches progressive updating on; update then interpolates by
 * elapsed time through setPercentage and switches it off at the target. A negative target means
 * that no glide is running.
 */
#include "engine/GUI/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Math.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

using orvek::core::Color;
using orvek::core::Math;
using orvek::core::Vector;

ProgressBar::ProgressBar(GUI& gui) : Container(gui, Vector(0.0f, 0.0f), Vector(100.0f, 20.0f)) {
    GUIFactory& factory = getFactory();
    const Vector dimension = getDimension();
    background = addChild(factory.createSurface(Vector(0.0f, 0.0f), dimension, "field.background"));
    background->setInteractive(false);
    bar = addChild(factory.createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "bar.background"));
    bar->setInteractive(false);
    label = addChild(factory.createLabel(Vector(0.0f, 0.0f), dimension, orvek::video::Text("")));
    label->setInteractive(false);
    label->setAutoSize(false);
    label->setAlignment(orvek::core::Alignment::CENTER);
    refresh();
    // The three children are not interactive and the container handles itself, so a press is
    // reported with the progress bar as sender, which is what PercentageSlider compares against.
    setHandleSelf(true);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setCaption(const orvek::video::Text& caption) {
    label->setCaption(caption, true);
}

void ProgressBar::setDirection(unsigned int value) {
    direction = value;
    refresh();
}

void ProgressBar::setDuration(double seconds) {
    duration = seconds;
}

void ProgressBar::setEndColor(const Color& color) {
    // Only stored: the bar shows the new colour at the next refresh. The same holds for the start
    // colour.
    endColor = color;
}

void ProgressBar::setStartColor(const Color& color) {
    startColor = color;
}

void ProgressBar::setPercentage(double value) {
    percentage = std::clamp(value, 0.0, 1.0);
    refresh();
}

void ProgressBar::setTargetPercentage(double target) {
    target = std::clamp(target, 0.0, 1.0);
    // Asking again for the running target must not reset the elapsed time, or a caller repeating
    // it every frame would hold the glide back.
    if (target == percentage || target == targetPercentage) {
        return;
    }
    // A new target in mid-glide starts from the value now shown and takes the full duration again.
    startPercentage = percentage;
    targetPercentage = target;
    elapsed = 0.0;
    setProgressive(true);
}

void ProgressBar::update(unsigned int elapsedMilliseconds) {
    Container::update(elapsedMilliseconds);
    if (targetPercentage < 0.0) {
        return;
    }
    // Tested before time advances, so the glide ends on the update after the one that came within
    // 0.001; the value is then set to the exact target.
    if (std::abs(targetPercentage - percentage) <= 0.001) {
        setPercentage(targetPercentage);
        targetPercentage = -1.0;
        setProgressive(false);
        return;
    }
    elapsed += elapsedMilliseconds * 0.001;
    // A duration of 0 or less jumps to the target at once.
    const double fraction = duration > 0.0 ? std::min(elapsed / duration, 1.0) : 1.0;
    // From 0.2 to 0.8 over 1 second, 500 ms give a fraction of 0.5 and a value of 0.5.
    setPercentage(startPercentage + fraction * (targetPercentage - startPercentage));
}

void ProgressBar::refresh() {
    const Vector dimension = getDimension();
    const double w = dimension.getX();
    const double h = dimension.getY();
    // The 4 taken off each length leaves a border of 2 around the bar. At 100 by 20, direction 1
    // and 0.25, the bar is 24 by 16.
    const auto along = [this](double length) { return static_cast<float>(Math::round(length * percentage)); };
    switch (direction) {
    case 0:
        bar->setDimension(Vector(static_cast<float>(w - 4.0), along(h - 4.0)));
        // Aligned after resizing, since the place depends on the size, and before the move, which
        // shifts the bar off the edge by the border.
        bar->align(orvek::core::Alignment::BOTTOM_CENTER);
        bar->move(Vector(0.0f, -2.0f));
        break;
    case 1:
        bar->setDimension(Vector(along(w - 4.0), static_cast<float>(h - 4.0)));
        bar->align(orvek::core::Alignment::CENTER_LEFT);
        bar->move(Vector(2.0f, 0.0f));
        break;
    case 2:
        bar->setDimension(Vector(along(w - 4.0), static_cast<float>(h - 4.0)));
        bar->align(orvek::core::Alignment::CENTER_RIGHT);
        bar->move(Vector(-2.0f, 0.0f));
        break;
    case 3:
        bar->setDimension(Vector(static_cast<float>(w - 4.0), along(h - 4.0)));
        bar->align(orvek::core::Alignment::TOP_CENTER);
        bar->move(Vector(0.0f, 2.0f));
        break;
    // Other values leave size and place as they are; only the colour is updated.
    default:
        break;
    }
    // Copies are converted, so the stored colours stay in RGB for the next refresh.
    Color from = startColor;
    Color to = endColor;
    from.rgbToHSV();
    to.rgbToHSV();
    from.linearInterpolateComponents(to, static_cast<float>(percentage));
    from.hsvToRGB();
    bar->setColor(from);
}

void ProgressBar::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    const Vector applied = getDimension();
    background->setDimension(applied);
    label->setDimension(applied);
    refresh();
}

} // namespace orvek::gui
