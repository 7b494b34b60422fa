#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world::city {

class CityHUD;

// The city's buildings in the left column; its rows arrive with the city panels.
class BuildingsPanel : public orvek::gui::Panel {
public:
    explicit BuildingsPanel(CityHUD& hud);
    ~BuildingsPanel() override;

    // Shows the city HUD's city; the rows to fill arrive with the city panels.
    void refresh();
    // How often refresh ran, for the city screen's own checks.
    unsigned int getRefreshCount() const { return refreshCount; }
    CityHUD& getCityHUD() const { return hud; }

private:
    CityHUD& hud;
    unsigned int refreshCount = 0;
};

} // namespace tarsune::client::gui::world::city
