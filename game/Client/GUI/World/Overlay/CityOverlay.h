#pragma once

#include "game/Client/GUI/World/Overlay.h"

namespace orvek::gui {
class Container;
class Image;
class Label;
}

namespace tarsune::client::gui::world {

// The banner over a city: its population, the turns until it grows, its
// name in its faction's colour (with the headquarters icon before the name
// of a player's headquarters) and the item under production with its turns.
// Green for an own city, cyan for an ally's, red for an enemy's, white
// otherwise. A click enters an own city, or opens a dialogue with the owner.
class Overlay::CityOverlay : public Overlay::OverlayEntity {
public:
    CityOverlay(WorldHUD& hud, tarsune::world::City& city);
    ~CityOverlay() override = default;

    void refresh();
    void refreshPosition() override;
    void onMessage(const orvek::core::Message& message) override;

    tarsune::world::City& getCity() const { return city; }
    orvek::gui::Label* getGrowthLabel() const { return growthLabel; }
    orvek::gui::Label* getNameLabel() const { return nameLabel; }
    orvek::gui::Container* getPopulationContainer() const { return populationContainer; }
    orvek::gui::Label* getPopulationLabel() const { return populationLabel; }
    orvek::gui::Image* getProductionImage() const { return productionImage; }
    orvek::gui::Label* getProductionLabel() const { return productionLabel; }
    // The hint text last set on the banner.
    const std::string& getHintText() const { return hintText; }

private:
    tarsune::world::City& city;
    orvek::gui::Label* growthLabel;
    orvek::gui::Container* nameContainer;
    orvek::gui::Label* nameLabel;
    orvek::gui::Container* populationContainer;
    orvek::gui::Label* populationLabel;
    orvek::gui::Container* productionContainer;
    orvek::gui::Image* productionImage;
    orvek::gui::Label* productionLabel;
    std::string hintText;
};

} // namespace tarsune::client::gui::world
