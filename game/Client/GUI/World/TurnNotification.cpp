/*
 * Raises a banner when the world reports that a turn has been processed and lets it fade away
 * again. The constructor signs the banner up as a receiver of the world. From then on onMessage
 * passes the finished turn to refresh, which writes the caption and starts the fade in, and update
 * counts the display time and starts the fade out. Visibility and the progressive flag change
 * together: refresh switches both on, update both off.
 */
#include "game/Client/GUI/World/TurnNotification.h"

#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

const Vector ZERO(0.0f, 0.0f);
constexpr unsigned int ICON_SIZE = 16;

} // namespace

TurnNotification::TurnNotification(WorldHUD& hud)
    : orvek::gui::Container(hud.getGUI(), ZERO, ZERO),
      hud(hud),
      background(nullptr),
      label(nullptr),
      timer(DISPLAY_TIME) {
    timer.start();
    auto ownedBackground = getFactory().createSurface(ZERO, ZERO, "turnNotification.background");
    background = ownedBackground.get();
    background->setAutoSize(false);
    addChild(std::move(ownedBackground));
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(""));
    label = ownedLabel.get();
    label->setAutoSize(false);
    label->setStringStyle("<style name='Huge'/>");
    label->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedLabel));
    align();
    setBlendDuration(FADE);
    setStayOnTop(true);
    setInteractive(false);
    hud.getScreen().getWorld().addReceiver(this);
}

void TurnNotification::align() {
    const Vector dimension(getGUI().getStoredDimension().getX(), HEIGHT);
    setDimension(dimension);
    background->setDimension(dimension);
    label->setDimension(dimension);
    // Without a parent only the sizes are set, so align has to run again once the banner has been
    // added to one.
    if (getParent() != nullptr) {
        Container::align(orvek::core::Alignment::TOP_CENTER);
        // Rounded to whole pixels: a HUD 900 high gives 112.5, so the banner moves down by 113.
        move(Vector(0.0f, std::round(hud.getDimension().getY() * 0.125f)));
    }
}

void TurnNotification::refresh() {
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    std::string caption;
    if (const tarsune::world::Faction* faction = controller.getFaction()) {
        caption = faction->getIconTag(ICON_SIZE) + " " + faction->getDisplayName();
    } else {
        caption = " " + controller.getFactionName();
    }
    caption += ", " + world.getParameters().getDate(world.getLanguageManager());
    label->setCaption(orvek::video::Text(caption), true);
    setVisible(true, true);
    setProgressive(true);
}

void TurnNotification::onMessage(const orvek::core::Message& message) {
    // While the HUD is fully faded out the message is dropped, and that turn gets no banner.
    if (hud.getOwnBlendFactor() == 0.0) {
        return;
    }
    if (message.getSender() == static_cast<orvek::core::Messenger*>(&hud.getScreen().getWorld()) &&
        message.getType() == tarsune::world::WorldMessage::PROCESSING_FINISHED) {
        refresh();
    }
}

void TurnNotification::update(unsigned int elapsed) {
    // The time runs only at full opacity, so the fades are not taken from it: 1000 in, 2000 shown
    // and 1000 out make 4000.
    if (getBlendFactor() == 1.0) {
        timer.update(elapsed);
        if (timer.isTriggered()) {
            setVisible(false, true);
            setProgressive(false);
            timer.reset();
        }
    }
    Container::update(elapsed);
}

} // namespace tarsune::client::gui::world
