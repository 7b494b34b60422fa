#pragma once

#include "engine/GUI/Container.h"

namespace orvek::gui {
class Panel;
}

namespace tarsune::client::gui::world {

class WorldScreen;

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
};

} // namespace tarsune::client::gui::world
