#include "game/Client/GUI/World/WorldHUD.h"

#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

WorldHUD::WorldHUD(WorldScreen& screen)
    : orvek::gui::Container(screen.getGUI(), orvek::core::Vector(0.0f, 0.0f), screen.getDimension()),
      gameOverPanel(nullptr),
      saveGamePanel(nullptr),
      screen(screen) {
    createModes();
    alignModes();
}

WorldHUD::~WorldHUD() = default;

// ---- Map and city modes ----

void WorldHUD::createModes() {
    mapHUD = new map::MapHUD(*this);
    addChild(mapHUD);
    cityHUD = new city::CityHUD(*this);
    addChild(cityHUD);
}

void WorldHUD::alignModes() {
    mapHUD->align();
    cityHUD->align();
}

void WorldHUD::enterCity(tarsune::world::City& city) {
    tarsune::world::World& world = screen.getWorld();
    if (!world.hasController()) {
        return;
    }
    tarsune::world::Player& controller = world.getController();
    if (city.getPlayer() != &controller && !controller.isSpectator()) {
        return;
    }
    mapHUD->clearSelection();
    mapHUD->setVisible(false, true);
    cityHUD->setCity(&city);
    cityHUD->setVisible(true, true);
    if (tarsune::client::scene::WorldScene* scene = screen.getScene()) {
        if (city.getTerritory() != nullptr) {
            scene->getCameraManager().setFocusTarget(city.getTerritory()->getPosition(), false);
        }
    }
}

void WorldHUD::returnToMap() {
    cityHUD->setVisible(false, true);
    mapHUD->setVisible(true, true);
}

void WorldHUD::setStatusCaption(const std::string& text) {
    statusCaption = text;
}

} // namespace tarsune::client::gui::world
