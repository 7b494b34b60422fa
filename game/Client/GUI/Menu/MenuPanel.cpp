#include "game/Client/GUI/Menu/MenuPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Process.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/CreditsPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/SavedGames.h"

namespace tarsune::client::gui::menu {

namespace {

using orvek::core::Vector;

const Vector MENU_BUTTON_DIMENSION(140.0f, 20.0f);

} // namespace

const std::string MenuPanel::WEBSITE = "https://www.tarsune.net/";

MenuPanel::MenuPanel(MenuHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(220.0f, 271.0f),
                        hud.getCore()->getLanguageManager()->get("GUI/Menu"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_CENTER, Vector(8.0f, 8.0f))),
      creditsButton(nullptr),
      hud(hud),
      loadGameButton(nullptr),
      multiplayerButton(nullptr),
      newGameButton(nullptr),
      continueButton(nullptr),
      quitButton(nullptr),
      settingsButton(nullptr),
      websiteButton(nullptr) {
    setContentMargin(getContentMargin() + orvek::core::Box(Vector(0.0f, 8.0f), Vector(0.0f, 0.0f)));
    addButtons();
    setVisible(false, false);
    setBlendFactor(0.0);
}

MenuPanel::~MenuPanel() = default;

orvek::gui::Button* MenuPanel::addButton(const std::string& key) {
    auto ownedButton = getFactory().createButton();
    orvek::gui::Button* button = ownedButton.get();
    button->setDimension(MENU_BUTTON_DIMENSION);
    button->setCaption(orvek::video::Text(getCore()->getLanguageManager()->get(key)));
    addChild(std::move(ownedButton));
    return button;
}

void MenuPanel::addButtons() {
    continueButton = addButton("GUI/Continue");
    newGameButton = addButton("GUI/NewGame");
    loadGameButton = addButton("GUI/LoadGame");
    multiplayerButton = addButton("GUI/Multiplayer");
    settingsButton = addButton("GUI/Settings");
    creditsButton = addButton("GUI/Credits");
    websiteButton = addButton("GUI/Website");
    websiteButton->setHint(orvek::video::Text(getCore()->getLanguageManager()->get("GUI/OpenWebsite")), true);
    quitButton = addButton("GUI/Quit");
    for (orvek::gui::Button* button : {continueButton, newGameButton, loadGameButton, multiplayerButton,
                                       settingsButton, creditsButton, websiteButton, quitButton}) {
        button->addReceiver(this);
    }
    addReceiver(this);
}

void MenuPanel::open(orvek::gui::Panel* panel) {
    if (panel == nullptr) {
        return;
    }
    setVisible(false, true);
    panel->setVisible(true, true);
}

void MenuPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    GUI& gui = static_cast<GUI&>(getGUI());
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == this) {
        if (!(message == orvek::gui::MessageType::SHOWN)) {
            return;
        }
        gui.getStatusPane()->setReturnPanel(this);
        gui.setCommunicator(nullptr);
        std::pair<std::string, std::string> last;
        if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
            last = load->getLastSave();
        }
        continueButton->setEnabled(!last.first.empty());
        continueButton->setHint(orvek::video::Text(last.second), true);
        return;
    }
    if (!(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    if (sender == continueButton) {
        SaveLoadPanel* load = hud.getLoadGamePanel();
        if (load == nullptr) {
            return;
        }
        const std::string path = load->getLastSave().first;
        if (path.empty()) {
            return;
        }
        setVisible(false, true);
        setMultiplayer(false);
        load->setReturnPanel(this);
        gui.getStatusPane()->loadGame(path);
    } else if (sender == newGameButton) {
        setVisible(false, true);
        setMultiplayer(false);
        gui.getStatusPane()->initGame(true, true);
    } else if (sender == loadGameButton) {
        SaveLoadPanel* load = hud.getLoadGamePanel();
        if (load == nullptr) {
            return;
        }
        setMultiplayer(false);
        load->setReturnPanel(this);
        open(load);
    } else if (sender == multiplayerButton) {
        // Without the online login the game browser, or else direct
        // connect, is the way in.
        orvek::gui::Panel* next = hud.getLoginPanel();
        if (next == nullptr) {
            next = hud.getGameBrowserPanel();
        }
        if (next == nullptr) {
            next = hud.getDirectConnectPanel();
        }
        setMultiplayer(true);
        open(next);
    } else if (sender == settingsButton) {
        open(hud.getSettingsPanel());
    } else if (sender == creditsButton) {
        if (CreditsPanel* credits = hud.getCreditsPanel()) {
            credits->setVisible(true, true);
            setVisible(false, true);
        }
    } else if (sender == websiteButton) {
        orvek::core::Process::open(WEBSITE);
    } else if (sender == quitButton) {
        gui.setQuit(true);
    }
}

void MenuPanel::setMultiplayer(bool multiplayer) {
    const std::string directory = multiplayer ? tarsune::world::SavedGames::getMultiplayerDirectory()
                                              : tarsune::world::SavedGames::getSinglePlayerDirectory();
    GUI& gui = static_cast<GUI&>(getGUI());
    if (SaveLoadPanel* load = hud.getLoadGamePanel()) {
        load->setCurrentDirectory(directory);
    }
    if (world::WorldScreen* worldScreen = gui.getWorldScreen()) {
        for (orvek::gui::Panel* dialog : {worldScreen->getHUD()->getSaveGamePanel(),
                                          worldScreen->getHUD()->getLoadGamePanel()}) {
            if (auto* panel = dynamic_cast<SaveLoadPanel*>(dialog)) {
                panel->setCurrentDirectory(directory);
            }
        }
    }
    StatusPane& pane = *gui.getStatusPane();
    pane.setMultiplayer(multiplayer);
    pane.setPlayerName(getCore()->getConfigManager()->get("AccountName"));
}

} // namespace tarsune::client::gui::menu
