#include "game/Client/GUI/Menu/MenuScreen.h"

#include "engine/Core/Alignment.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "game/Client/GUI/Menu/MenuHUD.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

const Vector ZERO(0.0f, 0.0f);
constexpr unsigned int FADE_DURATION = 1000;
// How far the logo's centre lies above the screen's centre.
constexpr float LOGO_RAISE = 285.0f;

} // namespace

MenuScreen::MenuScreen(orvek::gui::GUI& gui, tarsune::world::World& world)
    : tarsune::client::gui::Screen(gui, world), background(nullptr), titleLogo(nullptr), hud(nullptr) {
    create();
    align();
    setProgressive(true);
    setVisible(false, false);
    setBlendFactor(0.0);
    setBlendDuration(FADE_DURATION);
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::create() {
    orvek::gui::GUIFactory& factory = getFactory();
    // A still picture stands where the looping background clip will run.
    background = factory.createImage(ZERO, ZERO, "");
    addChild(background);
    background->setAutoSize(false);
    background->setTexture("MenuBackground");
    titleLogo = factory.createImage(ZERO, ZERO, "");
    titleLogo->setTexture("TitleLogo");
    addChild(titleLogo);
    hud = new MenuHUD(*this);
    addChild(hud);
}

void MenuScreen::align() {
    background->setPosition(ZERO);
    background->setDimension(getDimension());
    titleLogo->align(orvek::core::Alignment::CENTER);
    titleLogo->move(Vector(0.0f, -LOGO_RAISE));
    hud->align();
}

void MenuScreen::toggleHUDVisible(bool fade) {
    tarsune::client::gui::Screen::toggleHUDVisible(fade);
    hud->toggleVisible(true);
    if (!fade && hud->getBlendDuration() != 0) {
        hud->setBlendFactor(hud->isVisible() ? 1.0 : 0.0);
    }
}

} // namespace tarsune::client::gui::menu
