#pragma once

#include "engine/GUI/Component.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// Turns the mouse wheel into zoom steps of the map camera; it draws nothing
// and occupies no area, and its parent offers it every event.
class ZoomController : public orvek::gui::Component {
public:
    explicit ZoomController(WorldHUD& hud);
    ~ZoomController() override = default;

    bool handle() override;

private:
    WorldHUD& hud;
};

} // namespace tarsune::client::gui::world
