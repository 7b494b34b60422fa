/*
 * Stacks the menu's background, logo and HUD, fits them to the screen and keeps the menu music
 * going. The constructor runs create() before align(), since align() uses the video, logo and HUD
 * without null checks. The music source belongs to the world screen: update() starts the menu
 * track when the source is idle, and onMessage() fades sound out when the screen is shown or
 * hidden.
 */
#include "game/Client/GUI/Menu/MenuScreen.h"

#include <memory>
#include <string>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

constexpr unsigned int FADE_DURATION = 1000;
constexpr double MUSIC_FADE = 1.0;
// How far the logo's centre lies above the screen's centre.
constexpr float LOGO_RAISE = 285.0f;

} // namespace

const char* const MenuScreen::CLIP = "MenuScreen";
const char* const MenuScreen::LOGO = "TitleLogo";
const char* const MenuScreen::MUSIC = "Menu";

MenuScreen::MenuScreen(orvek::gui::GUI& gui, tarsune::world::World& world)
    : tarsune::client::gui::Screen(gui, world), background(nullptr), video(nullptr), titleLogo(nullptr), hud(nullptr),
      musicSource(nullptr), musicMissing(false) {
    // The source is borrowed, so the world screen has to exist before this screen is built;
    // otherwise the menu stays silent. It is set only when there is an audio device, which is why
    // later code may use getAudio() once musicSource is known not to be null.
    if (world::WorldScreen* worldScreen = static_cast<GUI&>(gui).getWorldScreen()) {
        if (getAudio() != nullptr) {
            musicSource = &worldScreen->getMusicSource();
        }
    }
    create();
    align();
    setProgressive(true);
    setVisible(false, false);
    setBlendFactor(0.0);
    setBlendDuration(FADE_DURATION);
    // Subscribed last, so that messages caused by the set-up above do not reach the music handling
    // in onMessage().
    addReceiver(this);
}

MenuScreen::~MenuScreen() = default;

// Children are added from back to front: picture, video, logo, HUD.
void MenuScreen::create() {
    orvek::gui::GUIFactory& factory = getFactory();
    orvek::cinematics::Cinematics* cinematics = getGUI().getCinematics();
    const bool clipFound = cinematics != nullptr && cinematics->getClipManager()->contains(CLIP) != nullptr;
    if (!clipFound) {
        // Without the clip a still picture of the same flight stands behind the menu.
        ORVEK_WARNING(std::string("The menu's clip \"") + CLIP + "\" does not exist; a still picture stands in.");
        background = addChild(factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), ""));
        background->setAutoSize(false);
        background->setTexture("MenuBackground");
    }
    // Created even without the clip, and then only hidden, because align() uses it in either case.
    video = addChild(factory.createCinematic());
    if (clipFound) {
        video->setVideo(CLIP);
        video->setRepeat(true);
        video->play();
    } else {
        video->setVisible(false, false);
    }
    auto ownedTitleLogo = factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "");
    titleLogo = ownedTitleLogo.get();
    titleLogo->setTexture(LOGO);
    addChild(std::move(ownedTitleLogo));
    hud = addChild(std::make_unique<MenuHUD>(*this));
}

void MenuScreen::align() {
    const Vector screen = getDimension();
    if (background != nullptr) {
        background->setPosition(Vector(0.0f, 0.0f));
        background->setDimension(screen);
    }
    const Vector clip = video->getDimension();
    // The video keeps its ratio, fills one side exactly and reaches beyond
    // the other; equal ratios go by the height.
    const bool wider = clip.getX() > 0.0f && clip.getY() > 0.0f && screen.getY() > 0.0f &&
                       screen.getX() / screen.getY() > clip.getX() / clip.getY();
    const Vector bound = wider ? Vector(screen.getX(), 0.0f) : Vector(0.0f, screen.getY());
    video->setMinDimension(bound);
    video->setMaxDimension(bound);
    // Sized now, not at the next frame, so that the centring takes the new size.
    video->getImage()->applyAutoSize();
    video->applyAutoSize();
    video->center();
    // Centred anew before each raise, so repeated calls do not push the logo further up. On a
    // screen 1080 high its centre lies at 540 - 285 = 255.
    titleLogo->align(orvek::core::Alignment::CENTER);
    titleLogo->move(Vector(0.0f, -LOGO_RAISE));
    hud->align();
}

// Restarts the track whenever the source has run out, which also makes it repeat. A paused source
// is left alone.
void MenuScreen::update(unsigned int elapsed) {
    tarsune::client::gui::Screen::update(elapsed);
    if (!isVisible() || musicSource == nullptr || musicSource->isPlaying() || musicSource->isPaused()) {
        return;
    }
    orvek::audio::Music* music = getAudio()->getMusicManager()->contains(MUSIC);
    if (music == nullptr) {
        // The lookup is repeated on every update while the track is missing, but the warning is
        // logged only once.
        if (!musicMissing) {
            ORVEK_WARNING(std::string("The menu's music \"") + MUSIC + "\" does not exist.");
            musicMissing = true;
        }
        return;
    }
    musicSource->setMusic(music);
    musicSource->fadeIn(MUSIC_FADE);
}

void MenuScreen::onMessage(const orvek::core::Message& message) {
    tarsune::client::gui::Screen::onMessage(message);
    if (message.getSender() != this || musicSource == nullptr) {
        return;
    }
    if (message == orvek::gui::MessageType::HIDDEN) {
        musicSource->fadeOut(MUSIC_FADE);
    } else if (message == orvek::gui::MessageType::SHOWN) {
        // Silences what still plays from before the menu. The menu's own track is not started
        // here; update() does that once the source has gone idle.
        if (orvek::audio::Mixer* mixer = getAudio()->getMixer()) {
            mixer->fadeOutSound(MUSIC_FADE);
            mixer->fadeOutMusic(MUSIC_FADE);
        }
    }
}

void MenuScreen::toggleHUDVisible(bool fade) {
    tarsune::client::gui::Screen::toggleHUDVisible(fade);
    hud->toggleVisible(true);
    // The HUD is always toggled with a fade; without one wanted, the blend factor jumps straight
    // to its end value. isVisible() already gives the state after the toggle.
    if (!fade && hud->getBlendDuration() != 0) {
        hud->setBlendFactor(hud->isVisible() ? 1.0 : 0.0);
    }
}

} // namespace tarsune::client::gui::menu
