#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {

class ArrowButton;
class ProgressBar;

// A fraction from 0 to 1 set by the user: a progress bar showing the value as
// a percent caption between two arrow buttons. Pressing or dragging on the bar
// sets the value under the mouse, the arrows step it by the percentage delta.
// Every setting with notification sends MessageType::ACTIVATED.
class PercentageSlider : public Container {
public:
    static const float PERCENTAGE_DEFAULT;

    PercentageSlider(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                     float percentage);
    ~PercentageSlider() override;

    // Clamped to [0, 1]; the caption shows the rounded percent.
    void setPercentage(float percentage, bool notify);
    float getPercentage() const;
    ProgressBar* getProgressBar() const { return progressBar; }
    ArrowButton* getBackButton() const { return backButton; }
    ArrowButton* getForwardButton() const { return forwardButton; }
    void setPercentageDelta(float delta) { percentageDelta = delta; }
    bool isSliding() const { return sliding; }

    bool handle() override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void setHint(std::unique_ptr<Component> hint) override;
    using Component::setHint;
    void onMessage(const orvek::core::Message& message) override;

private:
    // Sets the value under the mouse, with notification.
    void handleSlide();

    ArrowButton* backButton = nullptr;
    float percentageDelta = 0.01f;
    ProgressBar* progressBar = nullptr;
    bool sliding = false;
    ArrowButton* forwardButton = nullptr;
};

} // namespace orvek::gui
