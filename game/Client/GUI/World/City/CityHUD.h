#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {
class Button;
class LayoutContainer;
class Surface;
} // namespace orvek::gui

namespace tarsune::world {
class City;
class Territory;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui {
class GUIFactory;
}

namespace tarsune::client::gui::world {
class WorldHUD;
class WorldScreen;
} // namespace tarsune::client::gui::world

namespace tarsune::client::gui::world::city {

class BuildingsPanel;
class CityNamePane;
class PopulationPanel;
class ProductionOptionsPanel;
class ProductionQueuePanel;
class StatisticsPanel;

// The HUD of the city screen: the shown city's name pane at the top, its
// statistics, population and buildings on the left, what it can produce
// and its queue on the right, and the button back to the map. It refreshes
// every panel when the city is shown or changes, and leaves the city screen
// (setCity with none) on the return button, Escape, a click on the map away
// from the city, and when the city is lost. Setting the city tells its
// receivers with ACTIVATED and the city (or none) as data.
class CityHUD : public orvek::gui::Container {
public:
    // The width of the five side panels.
    static constexpr unsigned int SIDE_PANEL_WIDTH = 350;

    explicit CityHUD(WorldHUD& hud);
    ~CityHUD() override;

    void create();
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    void setCity(tarsune::world::City* city);
    void refresh();
    void onMessage(const orvek::core::Message& message) override;
    // One notification of the map's ground view with the territory under the mouse.
    void onGroundNotification(unsigned int type, tarsune::world::Territory* territory);

    tarsune::world::City* getCity() const { return city; }
    // Whether the shown city is the controlling player's own: only then do
    // the panels change it and send commands (the server takes none for a
    // city of another player, as a spectator sees them).
    bool isEditable() const;
    BuildingsPanel* getBuildingsPanel() const { return buildingsPanel; }
    CityNamePane* getCityNamePane() const { return cityNamePane; }
    PopulationPanel* getPopulationPanel() const { return populationPanel; }
    ProductionOptionsPanel* getProductionOptionsPanel() const { return productionOptionsPanel; }
    ProductionQueuePanel* getProductionQueuePanel() const { return productionQueuePanel; }
    StatisticsPanel* getStatisticsPanel() const { return statisticsPanel; }
    orvek::gui::Button* getReturnButton() const { return returnButton; }
    orvek::gui::Surface* getReturnButtonShadow() const { return returnButtonShadow; }
    WorldHUD& getWorldHUD() const { return hud; }
    WorldScreen& getScreen() const;
    tarsune::world::World& getWorld() const;
    // The client's widget factory, the GUI root's (see GUIFactory::of).
    const tarsune::client::gui::GUIFactory& getClientFactory() const;

private:
    BuildingsPanel* buildingsPanel = nullptr;
    tarsune::world::City* city = nullptr;
    orvek::gui::LayoutContainer* leftColumn = nullptr;
    CityNamePane* cityNamePane = nullptr;
    PopulationPanel* populationPanel = nullptr;
    ProductionOptionsPanel* productionOptionsPanel = nullptr;
    ProductionQueuePanel* productionQueuePanel = nullptr;
    orvek::gui::Button* returnButton = nullptr;
    orvek::gui::Surface* returnButtonShadow = nullptr;
    orvek::gui::LayoutContainer* rightColumn = nullptr;
    StatisticsPanel* statisticsPanel = nullptr;
    // The map overlay shows the yields around the city.
    void refreshOverlay();

    WorldHUD& hud;
};

} // namespace tarsune::client::gui::world::city
