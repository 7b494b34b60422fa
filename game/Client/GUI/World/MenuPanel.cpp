/*
 * Builds a column of a faction heading and six buttons, and turns each button's ACTIVATED message
 * into an action. The constructor creates the children once; what depends on the game is filled in
 * by refresh() whenever the panel reports SHOWN. Dialogs go through openDialog(), which hides the
 * menu and makes it the panel to return to, so closing a dialog can show the menu again and
 * thereby refresh it.
 */
#include "game/Client/GUI/World/MenuPanel.h"

#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

// Two buttons side by side would need 280, more than the panel's WIDTH of 220, so each gets a row
// of its own.
const Vector BUTTON(140.0f, 20.0f);
constexpr float TOP_MARGIN = 8.0f;
constexpr float LABEL_HEIGHT = 20.0f;

} // namespace

// The margin is enlarged before the children are made, because the label takes its width from the
// content area. The label is added before the buttons, which puts it at the head of the flow.
MenuPanel::MenuPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT), "",
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, Vector(8.0f, 8.0f))),
      continueButton(nullptr),
      exitToDesktopButton(nullptr),
      exitToMainMenuButton(nullptr),
      factionLabel(nullptr),
      hud(hud),
      loadGameButton(nullptr),
      saveGameButton(nullptr),
      settingsButton(nullptr) {
    getTitle()->setCaption(orvek::video::Text(languageText(*getCore()->getLanguageManager(), "GUI/Menu")), true);
    orvek::core::Box margin = getContentMargin();
    margin.getMinCorner().setY(margin.getMinCorner().getY() + TOP_MARGIN);
    setContentMargin(margin);
    createFactionLabel();
    createButtons();
}

void MenuPanel::createFactionLabel() {
    auto ownedFactionLabel = getFactory().createLabel(orvek::video::Text(""));
    factionLabel = ownedFactionLabel.get();
    // With automatic sizing off the label keeps the full content width, so its caption is centred
    // over the buttons however short the name is.
    factionLabel->setAutoSize(false);
    factionLabel->setDimension(Vector(getContent().getDimension().getX(), LABEL_HEIGHT));
    factionLabel->setStringStyle("<style name='Heading'/>");
    factionLabel->setAlignment(orvek::core::Alignment::TOP_CENTER);
    factionLabel->setWordCut(true);
    getContent().addChild(std::move(ownedFactionLabel));
}

void MenuPanel::createButtons() {
    struct Entry {
        // Points at the member that is to receive the button, so one loop can fill six different
        // fields.
        orvek::gui::Button** button;
        const char* caption;
        const char* hint;
    };
    const Entry entries[] = {
        {&continueButton, "GUI/Continue", nullptr},
        {&saveGameButton, "GUI/SaveGame", "GUI/SaveGameHint"},
        {&loadGameButton, "GUI/LoadGame", "GUI/LoadGameHint"},
        {&settingsButton, "GUI/Settings", "GUI/SettingsHint"},
        {&exitToMainMenuButton, "GUI/ExitToMainMenu", nullptr},
        {&exitToDesktopButton, "GUI/ExitToDesktop", nullptr},
    };
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    for (const Entry& entry : entries) {
        auto ownedButton = getFactory().createButton(orvek::video::Text(languageText(language, entry.caption)));
        orvek::gui::Button* button = ownedButton.get();
        button->setAutoSize(false);
        button->setDimension(BUTTON);
        if (entry.hint != nullptr) {
            button->setHint(orvek::video::Text(languageText(language, entry.hint)), true);
        }
        // The content area takes ownership; the raw pointer was taken before the move and is what
        // the field keeps for comparing senders.
        getContent().addChild(std::move(ownedButton));
        *entry.button = button;
    }
    // Receivers are added once every field is set, so onMessage() never compares a sender with a
    // field that is still null.
    for (orvek::gui::Button* button : {continueButton, saveGameButton, loadGameButton, settingsButton,
                                       exitToMainMenuButton, exitToDesktopButton}) {
        button->addReceiver(this);
    }
    // The panel listens to itself because its own SHOWN message is what runs refresh().
    addReceiver(this);
}

void MenuPanel::refresh() {
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (world.hasController()) {
        const tarsune::world::Player& controller = world.getController();
        const tarsune::world::Faction* faction = controller.getFaction();
        // Our own texts name a faction; one they do not know shows its name
        // as written, never read as markup.
        const std::string* known =
            faction != nullptr ? getCore()->getLanguageManager()->contains(faction->getDirectory() + faction->getName()) : nullptr;
        factionLabel->setCaption(known != nullptr  ? orvek::video::Text(*known)
                                 : faction != nullptr ? orvek::video::Text::fromPlainLine(faction->getName())
                                                      : orvek::video::Text(""),
                                 false);
        // A known text implies a faction, so the pointer may be followed here. An unknown or
        // absent faction gets an empty hint, and the tooltip then holds just the game's properties
        // after the line breaks.
        const std::string hint = known != nullptr ? faction->getHint(nullptr, nullptr) : std::string();
        factionLabel->setHint(orvek::video::Text("<style name='Small'/>" + hint + "<br/><br/>" +
                                                 world.getParameters().getProperties()),
                              true);
    }
    // Outside the controller test, so the button is also brought up to date in a world without a
    // controller.
    loadGameButton->setEnabled(WorldScreen::mayLoad(world));
}

// The menu is hidden even if the dialog is null, in which case it simply closes. The return panel
// is set before the dialog is shown; a dialog of neither type is shown without one.
void MenuPanel::openDialog(orvek::gui::Panel* dialog) {
    setVisible(false, true);
    if (dialog == nullptr) {
        return;
    }
    if (auto* saveLoad = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(dialog)) {
        saveLoad->setReturnPanel(this);
    } else if (auto* settings = dynamic_cast<tarsune::client::gui::SettingsPanel*>(dialog)) {
        settings->setReturnPanel(this);
    }
    dialog->setVisible(true, true);
    dialog->bringToFront();
}

// The counterpart of openDialog() for dialogs not opened from this menu: it only tells the dialog
// so and leaves showing it to the caller. Other panel types are ignored.
void MenuPanel::openFromElsewhere(orvek::gui::Panel& dialog) {
    if (auto* saveLoad = dynamic_cast<tarsune::client::gui::SaveLoadPanel*>(&dialog)) {
        saveLoad->openFromElsewhere();
    } else if (auto* settings = dynamic_cast<tarsune::client::gui::SettingsPanel*>(&dialog)) {
        settings->openFromElsewhere();
    }
}

void MenuPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == static_cast<orvek::core::Messenger*>(this)) {
        if (message.getType() == orvek::gui::MessageType::SHOWN) {
            refresh();
        }
        return;
    }
    // Past this point the sender is one of the buttons, and only a completed press counts.
    if (message.getType() != orvek::gui::MessageType::ACTIVATED) {
        return;
    }
    if (sender == continueButton) {
        setVisible(false, true);
    } else if (sender == loadGameButton) {
        openDialog(hud.getLoadGamePanel());
    } else if (sender == saveGameButton) {
        openDialog(hud.getSaveGamePanel());
    } else if (sender == settingsButton) {
        openDialog(hud.getSettingsPanel());
    } else if (sender == exitToDesktopButton) {
        getGUI().setQuit(true);
    } else if (sender == exitToMainMenuButton) {
        setVisible(false, true);
        // The cast relies on the running GUI being the client's own class. Leaving is handed to
        // the status pane; without one the menu is closed and the game goes on.
        if (StatusPane* pane = static_cast<tarsune::client::gui::GUI&>(getGUI()).getStatusPane()) {
            pane->leaveGame();
        }
    }
}

} // namespace tarsune::client::gui::world
