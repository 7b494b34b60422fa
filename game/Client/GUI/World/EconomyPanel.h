#pragma once

#include "game/Client/GUI/World/AdvisorPanel.h"

namespace orvek::gui {
class DropList;
class LayoutContainer;
class List;
class PercentageSlider;
} // namespace orvek::gui

namespace tarsune::world {
class City;
class Player;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

class WorldHUD;

// The economy: the tax rate and a row for every city of the controlled player
// with its colonists and production, sorted by a key the player picks, and
// the economy advisor beside them. A click on a row opens its city; the tax
// slider rests on 5 % steps and sends each change of step to the server.
// While shown the panel follows the world and the city screen; hidden it
// reacts to nothing and catches up when shown again.
class EconomyPanel : public AdvisorPanel {
public:
    explicit EconomyPanel(WorldHUD& hud);
    ~EconomyPanel() override;

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    void refreshCities();
    void refreshTaxSlider();
    void refreshCity(tarsune::world::City& city);

    orvek::gui::List* getCityList() const { return cityList; }
    orvek::gui::PercentageSlider* getTaxSlider() const { return taxSlider; }
    orvek::gui::DropList* getSortList() const { return sortList; }

private:
    void createManagementContainer();
    void createCityList();
    void createTaxSlider();
    void createButtonBar();
    void changeTaxRate();
    // The controlled player, or null before the world has one.
    tarsune::world::Player* controller() const;
    void listen(bool on);

    WorldHUD& hud;
    orvek::gui::LayoutContainer* managementContainer = nullptr;
    orvek::gui::List* cityList = nullptr;
    orvek::gui::PercentageSlider* taxSlider = nullptr;
    orvek::gui::DropList* sortList = nullptr;
};

} // namespace tarsune::client::gui::world
