/*
 * Shows a clip as a screen of its own and gives way to the world screen afterwards. The play call
 * loads and starts the clip, shows the screen and hides the cursor. Escape merely stops the clip;
 * update notices that it no longer plays, whether skipped or finished, and does the whole
 * hand-over in one place.
 */
#include "game/Client/GUI/CinematicScreen.h"

#include "engine/Audio/Source.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Display.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/World/WorldScreen.h"

namespace tarsune::client::gui {

namespace {


} // namespace

CinematicScreen::CinematicScreen(orvek::gui::GUI& gui, tarsune::world::World& world)
    : tarsune::client::gui::Screen(gui, world), cinematic(nullptr) {
    auto ownedCinematic = gui.getFactory().createCinematic();
    // The child list takes ownership below, so this pointer is read first and stays valid while
    // the child does.
    cinematic = ownedCinematic.get();
    if (orvek::audio::Source* source = cinematic->getAudioSource()) {
        source->setVolumeGroup("Cinematics");
    }
    addChild(std::move(ownedCinematic));
    align();
    setVisible(false, false);
    setBlendFactor(0.0);
}

CinematicScreen::~CinematicScreen() = default;

void CinematicScreen::play(const std::string& name) {
    cinematic->setVideo(name);
    cinematic->setAudio(name);
    cinematic->center();
    cinematic->play();
    setVisible(true, true);
    getVideo().getDisplay()->setShowCursor(false);
}

bool CinematicScreen::handle() {
    const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    if (keyboard.isKeysPress(orvek::input::Key::ESCAPE, std::vector<int>())) {
        cinematic->stop();
        return true;
    }
    return tarsune::client::gui::Screen::handle();
}

void CinematicScreen::update(unsigned int elapsed) {
    orvek::gui::Component::update(elapsed);
    // A hidden screen returns here, so the hand-over runs once for each play.
    if (!isVisible() || cinematic->isPlaying()) {
        return;
    }
    if (world::WorldScreen* worldScreen = static_cast<GUI&>(getGUI()).getWorldScreen()) {
        worldScreen->setInteractive(true);
        worldScreen->setVisible(true, true);
        // The scene gets this frame's update here, right after the world screen is shown.
        worldScreen->getSceneDelegate()->update(elapsed);
    }
    setVisible(false, true);
    getVideo().getDisplay()->setShowCursor(true);
}

void CinematicScreen::align() {
    const float width = getDimension().getX();
    cinematic->setMinDimension(orvek::core::Vector(width, 0.0f));
    cinematic->setMaxDimension(orvek::core::Vector(width, 0.0f));
    cinematic->center();
}

} // namespace tarsune::client::gui
