#pragma once

#include <memory>

#include "game/Client/GUI/Screen.h"

namespace orvek::core {
class Component;
}

namespace orvek::core {
class Packet;
}

namespace orvek::gui {
class Delegate;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The in-game screen: the map scene, held by a scene delegate, under the
// world HUD. It is created hidden; the status pane makes it the
// communicator while the world arrives, and the cinematic screen shows it
// when an intro clip ends.
class WorldScreen : public tarsune::client::gui::Screen {
public:
    WorldScreen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~WorldScreen() override;

    // Also shows or hides, and enables or disables, the scene delegate.
    void setVisible(bool visible, bool notify) override;
    void setInteractive(bool interactive) override;

    WorldHUD* getHUD() const { return hud; }
    // The GUI component holding the map scene; its update updates the scene.
    orvek::gui::Delegate* getSceneDelegate() const { return sceneDelegate; }

private:
    // The map scene that the delegate drives.
    std::unique_ptr<orvek::core::Component> scene;
    orvek::gui::Delegate* sceneDelegate;
    WorldHUD* hud;

    // ---- Map and city modes ----
public:
    // The map scene; null until the screen holds one.
    tarsune::client::scene::WorldScene* getScene() const { return worldScene; }
    // Queues a command for the game server (connection 0); without a network
    // it is dropped with a warning.
    void sendToServer(unsigned short command, const orvek::core::Packet& packet) const;

private:
    tarsune::client::scene::WorldScene* worldScene = nullptr;
};

} // namespace tarsune::client::gui::world
