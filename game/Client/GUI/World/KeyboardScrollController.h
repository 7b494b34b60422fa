#pragma once

#include "engine/GUI/Component.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// Turns the arrow keys into scroll impulses of the map camera: a press sets
// that direction's impulse to 1, its release back to 0; each direction has
// its own impulse.
class KeyboardScrollController : public orvek::gui::Component {
public:
    explicit KeyboardScrollController(WorldHUD& hud);
    ~KeyboardScrollController() override = default;

    bool handle() override;

private:
    WorldHUD& hud;
};

} // namespace tarsune::client::gui::world
