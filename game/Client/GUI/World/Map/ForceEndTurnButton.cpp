/*
 * Turns a click or the Control+Space shortcut into an end of turn by handing the request to the
 * turn button, which does the work. The constructor registers the button as a receiver of its own
 * messages, and onMessage picks out its own ACTIVATED among them.
 */
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "engine/Input/Key.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

ForceEndTurnButton::ForceEndTurnButton(MapHUD& hud) : orvek::gui::ImageButton(hud.getGUI()), hud(hud) {
    setDimension(orvek::gui::ImageButton::getDefaultDimension());
    getImage()->setTexture("Icons/ForceTurn");
    setHint(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/ForceEndTurnHint")), true);
    addKey(32, orvek::input::Key::LEFT_CONTROL);
    addReceiver(this);
}

ForceEndTurnButton::~ForceEndTurnButton() = default;

bool ForceEndTurnButton::takesKeys() const { return !hud.getWorldHUD().hasOpenWindow(); }

void ForceEndTurnButton::onMessage(const orvek::core::Message& message) {
    orvek::gui::Button::onMessage(message);
    if (message.getSender() == this && message == orvek::gui::MessageType::ACTIVATED) {
        // MapHUD::create stores the turn button's pointer only after this button has been
        // constructed, so it is fetched at the press and not kept from the constructor.
        if (TurnButton* turn = hud.getTurnButton()) {
            turn->endTurn();
        }
    }
}

} // namespace tarsune::client::gui::world::map
