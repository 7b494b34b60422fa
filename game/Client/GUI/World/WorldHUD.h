#pragma once

#include <string>

#include "engine/GUI/Container.h"

namespace orvek::gui {
class Panel;
}

namespace tarsune::world {
class City;
}

namespace tarsune::client::gui::world {

class WorldScreen;

namespace city {
class CityHUD;
}
namespace map {
class MapHUD;
}

// The in-game HUD over the map: its panels come with the world screen's
// panels; until then it holds none and its getters return null.
class WorldHUD : public orvek::gui::Container {
public:
    explicit WorldHUD(WorldScreen& screen);
    ~WorldHUD() override;

    // The save-game panel, a receiver of the world's messages; null until it exists.
    orvek::gui::Panel* getSaveGamePanel() const { return saveGamePanel; }
    // The game-over panel; null until it exists.
    orvek::gui::Panel* getGameOverPanel() const { return gameOverPanel; }
    WorldScreen& getScreen() const { return screen; }

private:
    orvek::gui::Panel* gameOverPanel;
    orvek::gui::Panel* saveGamePanel;
    WorldScreen& screen;

    // ---- Map and city modes ----
public:
    // The height of the top and of the bottom bar.
    static constexpr float BAR_HEIGHT = 28.0f;

    map::MapHUD* getMapHUD() const { return mapHUD; }
    city::CityHUD* getCityHUD() const { return cityHUD; }
    // The unit workshop; null until it exists.
    orvek::gui::Panel* getWorkshopPanel() const { return nullptr; }
    // Opens the city screen for an own city, or any city for a spectator.
    void enterCity(tarsune::world::City& city);
    void returnToMap();
    // Lays out the map HUD and the city HUD.
    void alignModes();
    // The pulsing status line; an empty text hides it.
    void setStatusCaption(const std::string& text);
    const std::string& getStatusCaption() const { return statusCaption; }

private:
    void createModes();

    map::MapHUD* mapHUD = nullptr;
    city::CityHUD* cityHUD = nullptr;
    std::string statusCaption;
};

} // namespace tarsune::client::gui::world
