#pragma once

#include "game/Client/GUI/World/Overlay.h"

namespace orvek::gui {
class Image;
class Label;
class ProgressBar;
}

namespace tarsune::client::gui {
class IconsContainer;
}

namespace tarsune::client::gui::world {

// The banner over a unit: the faction icons of the players whose units stand
// there, their combined power, a health bar and a stripe as high as the
// stack is big. A moving unit's banner speaks for that unit alone, a
// standing unit's for every standing unit of its territory.
class Overlay::UnitOverlay : public Overlay::OverlayEntity {
public:
    UnitOverlay(WorldHUD& hud, tarsune::world::Unit& unit);
    ~UnitOverlay() override = default;

    void refresh();
    void refreshPosition() override;

    tarsune::world::Unit& getUnit() const { return unit; }
    orvek::gui::Image* getStripe() const { return stripe; }
    orvek::gui::Label* getPowerLabel() const { return powerLabel; }
    IconsContainer* getIcons() const { return icons; }
    orvek::gui::ProgressBar* getHealthBar() const { return healthBar; }

private:
    orvek::gui::Image* stripe;
    orvek::gui::Label* powerLabel;
    IconsContainer* icons;
    orvek::gui::ProgressBar* healthBar;
    tarsune::world::Unit& unit;
};

} // namespace tarsune::client::gui::world
