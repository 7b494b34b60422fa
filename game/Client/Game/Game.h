#pragma once

#include "game/Game/Game.h"

namespace orvek::input {
class Input;
}

namespace orvek::video {
class FontManager;
class StringStyleManager;
class TextureManager;
class Video;
}

namespace orvek::audio {
class Audio;
}

namespace orvek::cinematics {
class Cinematics;
}

namespace orvek::network {
class Network;
}

namespace orvek::gui {
class GUI;
}

namespace tarsune::core {
class ProcessControl;
}

namespace tarsune::client::core {
class ServerManager;
}

namespace tarsune::client::gui {
class Data;
}

namespace tarsune::client::scene {
class Video;
}

namespace tarsune::world {
class World;
}

namespace tarsune::client::game {

// The client program's application object. init runs the shared start-up,
// the updater step and the client's own steps; the last of them starts the
// data-loading thread and stands where the main loop runs. quit deletes what
// the steps created, in order; terminate takes the client out of the process
// table before the crash path ends the program.
class Game : public tarsune::game::Game {
public:
    Game();
    ~Game() override;

    void init() override;
    void initArgumentOptions(orvek::core::ArgumentManager& argumentManager) override;
    void initConfigDefaults(orvek::core::ConfigManager& configManager) override;
    void initConfigValidation(orvek::core::ConfigManager& configManager) override;
    void quit() override;
    void terminate() override;

    // Loads exactly one of the texture folders "LowQuality/", "MediumQuality/"
    // and "HighQuality/" (0, 1, 2), under names without the folder; any other
    // value loads none of them.
    static void setTextureQuality(orvek::video::TextureManager& textureManager, unsigned int quality);
    // The same for the fonts and text styles of the folders "SciFi/", "Plain/"
    // and "PlainLarge/".
    static void setFontStyle(orvek::video::FontManager& fontManager, orvek::video::StringStyleManager& styleManager,
                             unsigned int style);

private:
    // The client's own start-up steps, run by init only.
    // Verifies the process table, which drops the entries of clients that
    // have ended, registers the client in it ("Maximum number of clients
    // running." when six live others are registered) and creates the local
    // game-server manager.
    void initProcessControl();
    // Creates the input module.
    void initInput();
    // Creates the video module and configures its texture manager from the
    // settings (anisotropy, texture quality, clamped GUI textures).
    void initVideo();
    // Creates the network module; no connection is opened.
    void initNetwork();
    // Creates the audio module, sets the reference distance and the volume
    // groups from the settings.
    void initAudio();
    // Creates the cinematics module.
    void initCinematics();
    // Creates the world mirror.
    void initWorld();
    // Creates the data loader and the GUI root, which loads on the main
    // thread what its splash screen needs and shows it; starts the loading
    // thread on the game data folder and runs the main loop until it ends.
    void initGUI();

    orvek::audio::Audio* audio;
    orvek::cinematics::Cinematics* cinematics;
    tarsune::client::gui::Data* data;
    orvek::gui::GUI* gui;
    orvek::input::Input* input;
    orvek::network::Network* network;
    tarsune::core::ProcessControl* processControl;
    tarsune::client::core::ServerManager* serverManager;
    tarsune::client::scene::Video* video;
    tarsune::world::World* world;
};

} // namespace tarsune::client::game
