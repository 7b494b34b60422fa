/*
 * Puts a progress bar between two arrow buttons and lets the bar hold the value, so there is no
 * second copy to keep in step. Messages from the three children arrive in onMessage: the arrows
 * step the value, and a press on the bar starts a drag that handle continues until button 0 is
 * released. Both ways end in setPercentage, which updates the bar and the caption and then
 * notifies.
 */
#include "engine/GUI/PercentageSlider.h"

#include <algorithm>
#include <string>

#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

using orvek::core::Math;
using orvek::core::Vector;

const float PercentageSlider::PERCENTAGE_DEFAULT = 0.5f;

PercentageSlider::PercentageSlider(GUI& gui, const Vector& position, const Vector& dimension, float percentage)
    : Container(gui, position, dimension) {
    GUIFactory& factory = getFactory();
    auto ownedBackButton = factory.createArrowButton();
    backButton = ownedBackButton.get();
    backButton->setDirection(2);
    addChild(std::move(ownedBackButton));
    auto ownedProgressBar = factory.createProgressBar();
    progressBar = ownedProgressBar.get();
    progressBar->setPosition(Vector(20.0f, 0.0f));
    progressBar->getBar()->setTexture("GUI/BarTransparent");
    addChild(std::move(ownedProgressBar));
    auto ownedForwardButton = factory.createArrowButton();
    forwardButton = ownedForwardButton.get();
    forwardButton->setDirection(3);
    addChild(std::move(ownedForwardButton));
    setPercentage(percentage, false);
    // Lays out the children, which have no final size or place until now; all three must exist by
    // this point.
    setDimension(getDimension());
    backButton->addReceiver(this);
    progressBar->addReceiver(this);
    forwardButton->addReceiver(this);
}

PercentageSlider::~PercentageSlider() = default;

float PercentageSlider::getPercentage() const {
    return static_cast<float>(progressBar->getPercentage());
}

void PercentageSlider::setPercentage(float percentage, bool notify) {
    progressBar->setPercentage(percentage);
    // Read back from the bar, so the caption shows the clamped value: 1.2 becomes "100%". Only the
    // caption is rounded; 0.256 shows as "26%" while the bar keeps 0.256.
    const float percent = Math::round(static_cast<float>(progressBar->getPercentage()) * 100.0f);
    progressBar->setCaption(orvek::video::Text(std::to_string(static_cast<int>(percent)) + "%"));
    if (notify) {
        sendMessage(MessageType::ACTIVATED, nullptr);
    }
}

void PercentageSlider::setDimension(const Vector& dimension) {
    Component::setDimension(dimension);
    const Vector applied = getDimension();
    // For a width of 200 the bar spans 20 to 180, and the 16-wide arrows cover 0 to 16 and 184 to
    // 200, leaving gaps of 4.
    progressBar->setDimension(Vector(applied.getX() - 40.0f, applied.getY()));
    backButton->setDimension(Vector(16.0f, applied.getY()));
    forwardButton->setPosition(Vector(applied.getX() - 16.0f, 0.0f));
    forwardButton->setDimension(Vector(16.0f, applied.getY()));
}

void PercentageSlider::setHint(std::unique_ptr<Component> hint) {
    Component::setHint(std::move(hint));
    // A hint has a single owner, so the slider keeps the one passed in and each child receives its
    // own clone.
    progressBar->setHint(cloneHint());
    backButton->setHint(cloneHint());
    forwardButton->setHint(cloneHint());
}

void PercentageSlider::handleSlide() {
    const float start = progressBar->getBar()->getAbsolutePosition().getX();
    // The 4 matches the inset of 2 that ProgressBar leaves on either side of its inner bar.
    const float length = progressBar->getDimension().getX() - 4.0f;
    // A bar without inner length has no position to point at.
    if (length <= 0.0f) {
        return;
    }
    // With a bar 160 wide the length is 156, and a mouse 39 right of the start gives 0.25. Beyond
    // either end the value holds at 0 or 1.
    const float distance = std::clamp(getInput().getMouse()->getPosition().getX() - start, 0.0f, length);
    setPercentage(distance / length, true);
}

bool PercentageSlider::handle() {
    if (!sliding) {
        return Container::handle();
    }
    orvek::input::Mouse& mouse = *getInput().getMouse();
    if (mouse.isButtonRelease(0)) {
        sliding = false;
    } else {
        const Vector& moved = mouse.getMoveDistance();
        // A resting mouse sets nothing, so receivers are not notified again for an unchanged
        // position.
        if (moved.getX() != 0.0f || moved.getY() != 0.0f) {
            handleSlide();
        }
    }
    // The children are still handled during a drag, but the result is true in any case, so the
    // drag keeps the input.
    if (!Container::handle()) {
        unfocus();
    }
    return true;
}

void PercentageSlider::onMessage(const orvek::core::Message& message) {
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == progressBar && message.getType() == MessageType::PRESSED) {
        sliding = true;
        // Sets the value at the press itself, without waiting for the mouse to move.
        handleSlide();
        bringToFront();
    } else if (sender == backButton && message.getType() == MessageType::ACTIVATED) {
        // At the end of the range an arrow sends nothing; a step that would overshoot, such as
        // 0.995 plus 0.01, is clamped to 1.
        if (getPercentage() > 0.0f) {
            setPercentage(getPercentage() - percentageDelta, true);
        }
    } else if (sender == forwardButton && message.getType() == MessageType::ACTIVATED) {
        if (getPercentage() < 1.0f) {
            setPercentage(getPercentage() + percentageDelta, true);
        }
    }
}

} // namespace orvek::gui
