#pragma once

#include <string>

#include "game/Client/GUI/Screen.h"

namespace orvek::gui {
class Cinematic;
}

namespace tarsune::client::gui {

// Plays one clip over the whole window, its sound in the volume group
// "Cinematics", and hands over to the world screen when the clip ends or
// Escape alone skips it.
class CinematicScreen : public tarsune::client::gui::Screen {
public:
    CinematicScreen(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~CinematicScreen() override;

    // The clip and its sound of that name.
    void play(const std::string& name);

    bool handle() override;
    void update(unsigned int elapsed) override;
    using tarsune::client::gui::Screen::align;
    // The clip keeps the window's width and stays centred.
    void align() override;

    orvek::gui::Cinematic* getCinematic() const { return cinematic; }

private:
    orvek::gui::Cinematic* cinematic;
};

} // namespace tarsune::client::gui
