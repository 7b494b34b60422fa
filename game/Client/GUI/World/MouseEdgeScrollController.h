#pragma once

#include "engine/GUI/Component.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// In full screen, scrolls the map camera while the cursor is within 4 pixels
// of a screen edge. It never takes the event; in a window it changes nothing.
class MouseEdgeScrollController : public orvek::gui::Component {
public:
    explicit MouseEdgeScrollController(WorldHUD& hud);
    ~MouseEdgeScrollController() override = default;

    // The impulses for a cursor at (x, y) on a display of that resolution.
    struct Impulses {
        float left;
        float up;
        float right;
        float down;
    };
    static Impulses getImpulses(float x, float y, float width, float height);

    bool handle() override;

private:
    WorldHUD& hud;
};

} // namespace tarsune::client::gui::world
