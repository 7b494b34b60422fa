#pragma once

#include <array>
#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui {
class IconsContainer;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The city's nine key figures at the top of the left column, each a label
// and a row of icons with the rounded number: habitat, growth, food,
// minerals, production, research, credits, morale and pollution. The hint
// of each row breaks the figure down by source, leaving out the sources
// that add nothing. The panel only reads the city.
class StatisticsPanel : public orvek::gui::Panel {
public:
    static constexpr unsigned int ROWS = 9;

    explicit StatisticsPanel(CityHUD& hud);
    ~StatisticsPanel() override;

    void refresh();

    // A row's caption: the figure rounded half away from zero (one decimal
    // under one, two under 0.05, so that a rate that is not zero never
    // reads as one), "+" unless negative, red below zero.
    static std::string formatFigure(double value);
    // The growth row's icon: rising above zero, falling at zero and below.
    static std::string growthTexture(double growth);

    // How often refresh ran, for the city screen's own checks.
    unsigned int getRefreshCount() const { return refreshCount; }
    CityHUD& getCityHUD() const { return hud; }
    const std::array<tarsune::client::gui::IconsContainer*, ROWS>& getIconRows() const { return iconRows; }
    const std::array<orvek::gui::Label*, ROWS>& getLabels() const { return labels; }

private:
    std::array<tarsune::client::gui::IconsContainer*, ROWS> iconRows{};
    CityHUD& hud;
    std::array<orvek::gui::Label*, ROWS> labels{};
    unsigned int refreshCount = 0;
};

} // namespace tarsune::client::gui::world::city
