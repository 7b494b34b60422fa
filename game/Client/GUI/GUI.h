#pragma once

#include "engine/GUI/GUI.h"

namespace orvek::network {
class Network;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::core {
class ServerManager;
}

namespace tarsune::client::scene {
class Video;
}

namespace tarsune::client::gui {

class CinematicScreen;
class ConfirmationPanel;
class Data;
class GUIFactory;
class MessagePanel;
class SplashScreen;
class StatusPane;

namespace menu {
class MenuScreen;
}

namespace world {
class WorldScreen;
}

// The client's one GUI root. It loads on the main thread what the splash
// screen needs, shows the splash screen while the loading thread runs and,
// once loading is complete, builds the status pane, the two dialogs and the
// three screens. Every widget of the client reaches the shared objects
// through its getters. The splash screen, the pane, the dialogs and the
// screens are its children; the world, the server manager and the data
// loader belong to the game object.
class GUI : public orvek::gui::GUI {
public:
    // The longest step in milliseconds that one frame advances the widgets
    // by while the elapsed time is capped.
    static constexpr unsigned int MAX_ELAPSED_TIME = 17;

    GUI(orvek::audio::Audio& audio, orvek::core::Core& core, orvek::input::Input& input,
        orvek::cinematics::Cinematics& cinematics, orvek::network::Network& network,
        tarsune::client::scene::Video& video,
        tarsune::world::World& world, tarsune::client::core::ServerManager& serverManager,
        tarsune::client::gui::Data& data);
    ~GUI() override;

    // Installs the factory, loads the splash resources, binds the skin
    // "Tarsune", runs the toolkit's init and shows the splash screen.
    void init() override;
    // The shaders, textures, fonts, text styles and skins of the splash
    // screen; fonts, styles and skins of the user folder take the place of
    // the game's own, shaders and textures come from the game folder only.
    void loadSplashData();
    // Builds the status pane, the dialogs and the screens; runs once.
    void create();
    // Centres the status pane and both dialogs, each when it exists.
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    void setDimension(const orvek::core::Vector& dimension) override;
    // The toolkit's update, then the server manager reaps a local server
    // that has ended by itself.
    void update(unsigned int elapsed) override;

    bool isLoadingComplete() const;

    // Writes the settings file of the GUI's engine core through the client's
    // one settings writer. A file that cannot be written ends nothing: the
    // settings apply from memory, the log says why, and in the client's GUI
    // the first failure after a write that worked shows the notice
    // "Messages/SettingsNotSaved" over whatever talks to the server, unless
    // another notice is being read. True when written.
    static bool saveSettings(orvek::gui::GUI& gui);
    bool isCreated() const { return created; }

    CinematicScreen* getCinematicScreen() const { return cinematicScreen; }
    ConfirmationPanel* getConfirmationPanel() const { return confirmationPanel; }
    Data* getData() const { return data; }
    menu::MenuScreen* getMenuScreen() const { return menuScreen; }
    MessagePanel* getMessagePanel() const { return messagePanel; }
    tarsune::client::core::ServerManager* getServerManager() const { return serverManager; }
    SplashScreen* getSplashScreen() const { return splashScreen; }
    StatusPane* getStatusPane() const { return statusPane; }
    world::WorldScreen* getWorldScreen() const { return worldScreen; }
    // The client's video module, with the map scene's heightfield stamps.
    tarsune::client::scene::Video& getSceneVideo() const { return sceneVideo; }
    tarsune::world::World* getWorld() const { return world; }
    GUIFactory& getFactory() const;
    orvek::network::Network* getNetwork() const { return orvek::gui::GUI::getNetwork(); }

private:
    CinematicScreen* cinematicScreen;
    ConfirmationPanel* confirmationPanel;
    bool created;
    Data* data;
    // The last write of the settings file failed (and was reported).
    bool settingsUnsaved;
    menu::MenuScreen* menuScreen;
    MessagePanel* messagePanel;
    tarsune::client::core::ServerManager* serverManager;
    SplashScreen* splashScreen;
    StatusPane* statusPane;
    tarsune::client::scene::Video& sceneVideo;
    tarsune::world::World* world;
    world::WorldScreen* worldScreen;
};

} // namespace tarsune::client::gui
