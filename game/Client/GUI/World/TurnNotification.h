#pragma once

#include "engine/Core/Timer.h"
#include "engine/GUI/Container.h"

namespace orvek::gui {
class Label;
class Surface;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The banner across the top of the world screen after each processed turn
// (and once when a received world is complete): the controlled player's
// faction icon and name and the date of the new turn. It fades in over a
// second, stays two seconds and fades out.
class TurnNotification : public orvek::gui::Container {
public:
    static constexpr float HEIGHT = 36.0f;
    static constexpr unsigned int DISPLAY_TIME = 2000;
    static constexpr unsigned int FADE = 1000;

    explicit TurnNotification(WorldHUD& hud);
    ~TurnNotification() override = default;

    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    // Full GUI width, 36 high, an eighth of the HUD's height below its top.
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    // Sets the text of the current turn and fades the banner in.
    void refresh();

    orvek::gui::Surface* getBackground() const { return background; }
    orvek::gui::Label* getLabel() const { return label; }
    const orvek::core::Timer& getTimer() const { return timer; }

private:
    WorldHUD& hud;
    orvek::gui::Surface* background;
    orvek::gui::Label* label;
    orvek::core::Timer timer;
};

} // namespace tarsune::client::gui::world
