#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Audio/MusicSource.h"
#include "game/Client/GUI/Screen.h"
#include "game/Client/GUI/World/ServerMessagePump.h"
#include "game/Client/GUI/World/ShortcutTable.h"

namespace orvek::core {
class Component;
}

namespace orvek::gui {
class Delegate;
class Panel;
}

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::gui::menu {
class MenuHUD;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The in-game screen: the map scene, held by a scene delegate, under the
// world HUD, and the game's one music source. It is created hidden; the
// status pane makes it the communicator while the world arrives, and it
// shows itself (or the intro clip first) once the world is complete. Every
// frame it drains the game server's messages into the world mirror and the
// GUI, and picks the next music track when the last one has ended.
class WorldScreen : public tarsune::client::gui::Screen {
public:
    // The GLFW key codes of the screen's shortcuts.
    struct Key {
        enum : int {
            E = 69,
            L = 76,
            N = 78,
            S = 83,
            F11 = 300,
            F12 = 301,
            LEFT_CONTROL = 341,
            RIGHT_CONTROL = 345,
        };
    };

    WorldScreen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~WorldScreen() override;

    // Builds the scene, its delegate and the HUD; called by the constructor only.
    void create();

    bool handle() override;
    // The blend fade, the map scene (once a frame while shown) and the music.
    void update(unsigned int elapsed) override;
    void render() override;
    // Applies every waiting message of connection 0, as below.
    void communicate() override;
    // Applies the messages that next hands out until it gives the empty
    // message or a server notice ends the frame's draining; the messages
    // after a notice stay with next.
    void communicate(const std::function<orvek::network::NetworkMessage()>& next);
    void setInteractive(bool interactive) override;
    void setVisible(bool visible, bool notify) override;
    // The game on this screen is left (for the main menu or the lobby): the
    // screen stops taking input, hides, and its world is emptied with word
    // to the scene and the HUD, so that the next game meets nothing of it.
    void end();
    // Whether a player of this client may load a saved game here: in a game
    // of one human player, or as the game's admin, the only one the server
    // takes a load in a running game from. Every door to a load asks it.
    static bool mayLoad(const tarsune::world::World& world);
    using tarsune::client::gui::Screen::align;
    void align() override;
    void onMessage(const orvek::core::Message& message) override;
    void reload(bool onlyModified) override;
    void toggleHUDVisible(bool fade) override;

    WorldHUD* getHUD() const { return hud; }
    orvek::audio::MusicSource& getMusicSource() { return source; }
    // The map scene.
    tarsune::client::scene::WorldScene* getScene() const { return scene.get(); }
    // The GUI component holding the map scene; its update updates the scene.
    orvek::gui::Delegate* getSceneDelegate() const { return sceneDelegate; }

private:
    // What each message of the game server does.
    void addMessageHandlers();
    // Ctrl+E, Ctrl+L and Ctrl+S toggle the settings, load and save dialogs,
    // Ctrl+N ends the music track, F11 saves and F12 loads the quick-save slot.
    void addShortcuts();
    void completeWorld();
    // The notice of a single-player game whose connection was lost: the
    // cause when the server is this client's child (it ended, or it runs
    // and stopped answering), and that Continue takes the game up from its
    // last save when there is one.
    std::string describeLoss(const menu::MenuHUD& menu) const;
    // The connection to a multiplayer game was lost: when the game's server
    // was this client's child and has ended, its seat's secret goes.
    void forgetSeatOfEndedGame();
    // Plays the intro clip; false when it cannot be played.
    bool playIntro(const std::string& name);
    // Toggles a dialog and brings it to the front when it is now shown, in
    // place of the in-game menu if that is open.
    void toggleDialog(orvek::gui::Panel* dialog);
    void pickMusic();

    orvek::audio::MusicSource source;
    WorldHUD* hud;
    std::unique_ptr<tarsune::client::scene::WorldScene> scene;
    // Binds the display's framebuffer around the scene's drawing.
    std::unique_ptr<orvek::core::Component> sceneRunner;
    orvek::gui::Delegate* sceneDelegate;
    // Whether the scene was updated in the frame now running.
    bool sceneUpdated;
    ServerMessagePump pump;
    ShortcutTable shortcuts;
};

} // namespace tarsune::client::gui::world
