#include "game/Client/GUI/World/WorldScreen.h"

#include "engine/Core/Component.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "game/Client/GUI/World/WorldHUD.h"

namespace tarsune::client::gui::world {

WorldScreen::WorldScreen(orvek::gui::GUI& gui, tarsune::world::World& world)
    : tarsune::client::gui::Screen(gui, world),
      scene(std::make_unique<orvek::core::Component>()),
      sceneDelegate(nullptr),
      hud(nullptr) {
    sceneDelegate = gui.getFactory().createDelegate(*scene);
    addChild(sceneDelegate);
    hud = new WorldHUD(*this);
    addChild(hud);
}

// The delegate never reaches its scene while it is destroyed.
WorldScreen::~WorldScreen() = default;

void WorldScreen::setVisible(bool visible, bool notify) {
    tarsune::client::gui::Screen::setVisible(visible, notify);
    if (sceneDelegate != nullptr) {
        sceneDelegate->setVisible(visible, false);
    }
}

void WorldScreen::setInteractive(bool interactive) {
    tarsune::client::gui::Screen::setInteractive(interactive);
    if (sceneDelegate != nullptr) {
        sceneDelegate->setInteractive(interactive);
    }
}

} // namespace tarsune::client::gui::world
