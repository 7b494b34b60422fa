#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The unit workshop: a chassis, weapons, armour and devices put together into
// a design, with a preview of the unit.
class WorkshopPanel : public orvek::gui::Panel {
public:
    explicit WorkshopPanel(WorldHUD& hud);
};

} // namespace tarsune::client::gui::world
