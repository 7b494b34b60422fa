/*
 * Shows the list of game events above a bar with a close button. The constructor builds the list,
 * then the bar, and subscribes the panel to itself last. From then on onMessage does the work:
 * SHOWN refills the list, and the close button hides the panel. Events that occur while the panel
 * is open are not picked up by this code until it is shown again.
 */
#include "game/Client/GUI/World/EventsPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;

EventsPanel::EventsPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(480.0f, 609.0f),
                        hud.getScreen().getWorld().getLanguageManager().get("GUI/Events"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    createList();
    createButtonBar();
    addReceiver(this);
}

EventsPanel::~EventsPanel() = default;

void EventsPanel::createList() {
    eventsList = addChild(std::make_unique<map::EventsList>(hud, false));
    const Vector content = getContent().getDimension();
    // The height left free is that of a button plus 8: the bar below takes the button height plus
    // 4, and 4 remain for the space between. Change both sizes together.
    eventsList->setDimension(
        Vector(content.getX(), content.getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f));
}

void EventsPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getFactory();
    buttonBar = addChild(factory.createLayoutContainer(std::make_unique<orvek::gui::FlowLayout>(
        orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT)));
    buttonBar->setDimension(Vector(getContent().getDimension().getX(),
                                   orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    auto ownedCloseButton =
        factory.createButton(orvek::video::Text(hud.getScreen().getWorld().getLanguageManager().get("GUI/Close")));
    // The pointer is taken before ownership moves to the bar, because ownedCloseButton is empty
    // afterwards.
    closeButton = ownedCloseButton.get();
    closeButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>{});
    closeButton->addKey(32, std::vector<int>{});
    buttonBar->addChild(std::move(ownedCloseButton));
    closeButton->addReceiver(this);
}

void EventsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (message.getSender() == this) {
        if (message == orvek::gui::MessageType::SHOWN) {
            // A refill on each showing makes up for anything that happened while the panel was
            // hidden.
            eventsList->refresh();
        }
    } else if (message.getSender() == closeButton) {
        if (message == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
        }
    }
}

} // namespace tarsune::client::gui::world
