#include "game/Client/GUI/World/WorldScreen.h"

#include "engine/Core/Component.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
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

// ---- Map and city modes ----

void WorldScreen::sendToServer(unsigned short command, const orvek::core::Packet& packet) const {
    orvek::network::Network* network = getGUI().getNetwork();
    if (network == nullptr) {
        ORVEK_WARNING("No network for command " + std::to_string(command) + ".");
        return;
    }
    network->getTCPClient().addMessage(command, packet, 0);
}

} // namespace tarsune::client::gui::world
