#pragma once

#include "engine/Core/Timer.h"
#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// The GUI root's one tooltip: it shows the hint content of the focus 250 ms
// after the request (at once while another hint is still on screen), fades it
// in and out over 125 ms, follows the cursor and stays inside the screen.
// The content belongs to the component whose hint it is, unless setDeleteHint
// handed it over.
class Hint : public ContentContainer {
public:
    static const orvek::core::Vector DISPLACEMENT_DEFAULT;
    static constexpr unsigned int DELAY = 250;
    static constexpr unsigned int FADE_DURATION = 125;

    explicit Hint(GUI& gui);
    ~Hint() override;

    // Shows content after the delay; null hides the hint.
    void setHint(Component* content) override;
    // The content shown or fading out, null when none.
    Component* getHint() const override;
    void setDisplacement(const orvek::core::Vector& displacement);
    void setDeleteHint(bool deleteHint);
    void setEnabled(bool enabled);
    void toggleEnabled();

    const orvek::core::Vector& getDisplacement() const { return displacement; }
    bool isDeleteHint() const { return deleteHint; }
    bool isEnabled() const { return enabled; }
    const orvek::core::Timer& getDelayTimer() const { return delayTimer; }

    bool handle() override;
    void update(unsigned int elapsed) override;

private:
    void forgetContent();

    orvek::core::Vector displacement;
    orvek::core::Timer delayTimer;
    bool enabled;
    bool deleteHint;
    Component* content;
};

} // namespace orvek::gui
