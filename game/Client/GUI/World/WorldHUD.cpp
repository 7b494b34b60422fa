#include "game/Client/GUI/World/WorldHUD.h"

#include "game/Client/GUI/World/WorldScreen.h"

namespace tarsune::client::gui::world {

WorldHUD::WorldHUD(WorldScreen& screen)
    : orvek::gui::Container(screen.getGUI(), orvek::core::Vector(0.0f, 0.0f), screen.getDimension()),
      gameOverPanel(nullptr),
      saveGamePanel(nullptr),
      screen(screen) {}

WorldHUD::~WorldHUD() = default;

} // namespace tarsune::client::gui::world
