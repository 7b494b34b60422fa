#pragma once

#include "game/Client/GUI/World/Overlay.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui::world {

// The row of icons of the map features on a territory, above its centre.
class Overlay::FeatureOverlay : public Overlay::OverlayEntity {
public:
    FeatureOverlay(WorldHUD& hud, const tarsune::world::Territory& territory);
    ~FeatureOverlay() override = default;

    void refresh();
    void refreshPosition() override;

    orvek::gui::Label* getLabel() const { return label; }

private:
    orvek::gui::Label* label;
    const tarsune::world::Territory& territory;
};

} // namespace tarsune::client::gui::world
