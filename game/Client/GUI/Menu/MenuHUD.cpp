/*
 * Builds the front end's panels, links those that lead to one another, and turns message keys and
 * server notices into texts for the message dialog. The container owns the panels through
 * addChild; the fields are plain pointers to them. Notices end in the showText that takes a built
 * Text, which leaves the game and gives the main menu as the panel to return to. The exception is
 * a refused save while the game is kept, which goes to showKeepingCommunicator instead. The
 * screen's dimension is taken over in align, not in the constructor.
 */
#include "game/Client/GUI/Menu/MenuHUD.h"

#include <memory>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Panel.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/Menu/CreditsPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/SaveLoadPanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Version.h"

namespace tarsune::client::gui::menu {

// Every panel pointer starts as null because the panels receive this object while it is still
// being built: a getter called from the constructor of an early panel gives null for a later one,
// not an undefined pointer.
MenuHUD::MenuHUD(MenuScreen& screen)
    : orvek::gui::Container(screen.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)),
      createAccountPanel(nullptr),
      creditsPanel(nullptr),
      directConnectPanel(nullptr),
      gameBrowserPanel(nullptr),
      gameLobbyPanel(nullptr),
      loadGamePanel(nullptr),
      loginPanel(nullptr),
      menuPanel(nullptr),
      newGamePanel(nullptr),
      screen(screen),
      settingsPanel(nullptr),
      versionLabel(nullptr) {
    // The panels in the order they rely on one another: the lobby registers
    // with the load-game and new-game panels when it is built.
    auto& clientGUI = static_cast<GUI&>(getGUI());
    menuPanel = addChild(std::make_unique<MenuPanel>(*this));
    // Unlike a plain addChild, adopt also hides and centres the panel. The version label does not
    // exist yet at this point, so place skips bringing it to the front.
    loadGamePanel = adopt(std::make_unique<LoadGamePanel>(clientGUI));
    newGamePanel = addChild(std::make_unique<NewGamePanel>(*this));
    gameLobbyPanel = addChild(std::make_unique<GameLobbyPanel>(*this));
    // The local keeps the concrete type: the field holds only the base Panel, which the linking
    // calls below could not use.
    auto* login = adopt(std::make_unique<LoginPanel>(*this));
    loginPanel = login;
    auto* createAccount = adopt(std::make_unique<CreateAccountPanel>(*this));
    createAccountPanel = createAccount;
    gameBrowserPanel = adopt(std::make_unique<GameBrowserPanel>(*this));
    directConnectPanel = addChild(std::make_unique<DirectConnectPanel>(*this));
    // Receives menuPanel as an argument, so the main menu must have been built before.
    settingsPanel = adopt(std::make_unique<SettingsPanel>(clientGUI, menuPanel));
    creditsPanel = addChild(std::make_unique<CreditsPanel>(*this));
    // A successful log-in leads to the game browser; direct connect and the
    // new account are the login's other ways on.
    login->setCreateAccountPanel(createAccount);
    login->setDirectConnectPanel(directConnectPanel);
    login->setGameBrowserPanel(gameBrowserPanel);
    createAccount->setLoginPanel(login);

    const tarsune::core::Version& version = tarsune::core::Version::VERSION;
    auto ownedVersionLabel = getFactory().createLabel(orvek::video::Text(""));
    // Taken before the move below, which leaves the owning pointer empty.
    versionLabel = ownedVersionLabel.get();
    versionLabel->setStringStyle("<style minLineHeight='1'/>");
    versionLabel->setCaption(orvek::video::Text(version.toString()), true);
    versionLabel->setHint(orvek::video::Text("r" + version.getRevision() + "<br/>" + version.getDeploymentBranch() + "<br/>" +
                                             version.getBuild()),
                          true);
    addChild(std::move(ownedVersionLabel));
    // In front of the dialogs, which stay on top of the other panels; its
    // request to come to the front follows those the panels made above.
    versionLabel->setStayOnTop(true);

    setBlendFactor(1.0);
    menuPanel->setVisible(true, true);
}

MenuHUD::~MenuHUD() = default;

// The own dimension comes first, since the panels and the label are then positioned within it. A
// panel pointer may be null after a setter was given null, hence the check; the label has no
// setter and is there from the constructor on.
void MenuHUD::align() {
    setDimension(screen.getDimension());
    for (orvek::gui::Panel* panel :
         {static_cast<orvek::gui::Panel*>(menuPanel), static_cast<orvek::gui::Panel*>(newGamePanel),
          static_cast<orvek::gui::Panel*>(gameLobbyPanel), static_cast<orvek::gui::Panel*>(loadGamePanel), loginPanel,
          createAccountPanel, static_cast<orvek::gui::Panel*>(gameBrowserPanel), static_cast<orvek::gui::Panel*>(directConnectPanel), settingsPanel,
          static_cast<orvek::gui::Panel*>(creditsPanel)}) {
        if (panel != nullptr) {
            panel->center();
        }
    }
    versionLabel->align(orvek::core::Alignment::BOTTOM_RIGHT);
    versionLabel->move(orvek::core::Vector(-4.0f, -4.0f));
}

// The lookup gives null for a key the table lacks, so one call is both test and value. Titles do
// not pass through here and so do not get this fallback.
std::string MenuHUD::messageText(const std::string& messageKey) const {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    if (const std::string* text = language.contains(messageKey)) {
        return *text;
    }
    return language.get("Messages/Unknown");
}

void MenuHUD::showMessage(const std::string& titleKey, const std::string& messageKey) {
    showText(titleKey, messageText(messageKey));
}

void MenuHUD::showText(const std::string& titleKey, const std::string& message) {
    showText(titleKey, orvek::video::Text(message));
}

// The other showText and showMessage end here. The game is left, if there is a status pane, before
// the dialog opens; the main menu is hidden and handed over as the panel that follows the dialog.
void MenuHUD::showText(const std::string& titleKey, const orvek::video::Text& message) {
    GUI& gui = static_cast<GUI&>(getGUI());
    const std::string title = getCore()->getLanguageManager()->get(titleKey);
    if (StatusPane* pane = gui.getStatusPane()) {
        pane->leaveGame();
    }
    menuPanel->setVisible(false, true);
    gui.getMessagePanel()->show(title, message, menuPanel);
}

void MenuHUD::logMessage(const std::string& titleKey, const std::string& messageKey) {
    orvek::core::logger.logInfo(getCore()->getLanguageManager()->get(titleKey) + ": " + messageText(messageKey));
}

// Compares the bare key as it stands in the packet, without the "Messages/" prefix the language
// table uses.
bool MenuHUD::refusesOnlyTheSave(const std::string& key) {
    return key == "InvalidSaveGame" || key == "LoadOnlyByAdmin";
}

// Reads the key, then the optional reason, from the packet, so the payload must stand at the key
// and is used up afterwards. The key is returned in every case, for the caller to act on.
std::string MenuHUD::showServerInfo(orvek::core::Packet& payload, bool multiplayer, bool kept,
                                    orvek::gui::Panel* returnPanel) {
    std::string key;
    payload >> key;
    // A refused saved game leaves the game under the notice as it was, as
    // after a file the client refused itself; any other notice ends it.
    const bool keep = kept && refusesOnlyTheSave(key);
    const auto present = [this, keep, returnPanel](const std::string& titleKey, const orvek::video::Text& message) {
        if (!keep) {
            MenuHUD::showText(titleKey, message);
            return;
        }
        const std::string title = getCore()->getLanguageManager()->get(titleKey);
        static_cast<GUI&>(getGUI()).getMessagePanel()->showKeepingCommunicator(title, message, returnPanel);
    };
    const auto presentKey = [this, &present](const std::string& titleKey, const std::string& messageKey) {
        present(titleKey, orvek::video::Text(messageText(messageKey)));
    };
    std::string reason;
    // A notice may end after its key. A reason that cannot be read in full is dropped, and the
    // notice is then shown as one without a reason.
    if (payload.isGood() && payload.getRemaining() > 0) {
        payload >> reason;
        if (!payload.isGood()) {
            reason.clear();
        }
    }
    if (reason.empty()) {
        if (multiplayer) {
            presentKey("Messages/ServerInfo", "Messages/" + key);
        } else {
            // The dialog below names no cause in single player, so the log is the only place where
            // the key's text appears.
            logMessage("Messages/ServerInfo", "Messages/" + key);
            presentKey("Messages/Error", "Messages/Unknown");
        }
        return key;
    }
    logMessage("Messages/ServerInfo", "Messages/" + key);
    orvek::core::logger.logInfo("The game server's reason: " + reason);
    // The reason is the server's or a save's own text: quoted, never markup.
    const orvek::video::Text text = (orvek::video::TextFormat(messageText("Messages/ServerGivesReason")) %
                                     orvek::video::Text(messageText("Messages/" + key)) % MessagePanel::quote(reason))
                                        .text();
    present(multiplayer ? "Messages/ServerInfo" : "Messages/Error", text);
    return key;
}

// The log gets the whole reason; the dialog gets it shortened and quoted. Since it goes through
// showText, the game is left as well.
void MenuHUD::showRefusedWorld(const std::string& reason) {
    const std::string why = orvek::core::Exception::messageOf(reason);
    ORVEK_WARNING("The world of the game server was refused: " + why);
    // The notice says itself that the world was not taken.
    const std::string loader = "World not loaded: ";
    // Searching backwards from position 0 matches only at the very start: "World not loaded: bad
    // size" becomes "bad size", while the same words further on in a reason stay.
    const std::string shown = why.rfind(loader, 0) == 0 ? why.substr(loader.size()) : why;
    showText("Messages/Error",
             (orvek::video::TextFormat(messageText("Messages/WorldRefused")) % MessagePanel::quote(shown)).text());
}

// Null adds no child but still sets the field to null, so the getter gives null from then on. The
// three setters below work alike.
void MenuHUD::setCreateAccountPanel(std::unique_ptr<orvek::gui::Panel> panel) {
    createAccountPanel = adopt(std::move(panel));
}

void MenuHUD::setLoadGamePanel(std::unique_ptr<SaveLoadPanel> panel) {
    loadGamePanel = adopt(std::move(panel));
}

void MenuHUD::setLoginPanel(std::unique_ptr<orvek::gui::Panel> panel) {
    loginPanel = adopt(std::move(panel));
}

void MenuHUD::setSettingsPanel(std::unique_ptr<orvek::gui::Panel> panel) {
    settingsPanel = adopt(std::move(panel));
}

// Called once the panel is a child. The centring uses the dimension of the moment; align repeats
// it when the screen's dimension is taken over.
void MenuHUD::place(orvek::gui::Panel& panel) {
    panel.setVisible(false, false);
    // The version label stays on top of a panel set later.
    if (versionLabel != nullptr) {
        versionLabel->bringToFront();
    }
    panel.center();
}

} // namespace tarsune::client::gui::menu
