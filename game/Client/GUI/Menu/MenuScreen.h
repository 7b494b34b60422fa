#pragma once

#include "game/Client/GUI/Screen.h"

namespace orvek::audio {
class MusicSource;
}

namespace orvek::gui {
class Cinematic;
class Image;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The front end before, between and after games: the looping background
// clip, the title logo and on top the menu HUD with its panels. Created
// hidden; it fades in and out over one second. While visible it plays the
// menu music on the world screen's music source whenever that source is
// idle.
class MenuScreen : public tarsune::client::gui::Screen {
public:
    // The clip behind the menu, the logo's texture and the menu's music.
    static const char* const CLIP;
    static const char* const LOGO;
    static const char* const MUSIC;

    MenuScreen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~MenuScreen() override;

    // Builds the background, the logo and the HUD; called by the constructor only.
    void create();
    using tarsune::client::gui::Screen::align;
    void align() override;
    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;
    void toggleHUDVisible(bool fade) override;

    MenuHUD* getHUD() const { return hud; }
    orvek::gui::Cinematic* getBackgroundVideo() const { return video; }
    // The still picture that stands in while the clip is missing.
    orvek::gui::Image* getBackground() const { return background; }
    orvek::gui::Image* getTitleLogo() const { return titleLogo; }
    // Null without an audio device or a world screen.
    orvek::audio::MusicSource* getMusicSource() const { return musicSource; }

private:
    orvek::gui::Image* background;
    orvek::gui::Cinematic* video;
    orvek::gui::Image* titleLogo;
    MenuHUD* hud;
    orvek::audio::MusicSource* musicSource;
    // Set once the missing menu music has been reported.
    bool musicMissing;
};

} // namespace tarsune::client::gui::menu
