#include "game/Client/GUI/Menu/MenuHUD.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Menu/NewGamePanel.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/Version.h"

namespace tarsune::client::gui::menu {

MenuHUD::MenuHUD(MenuScreen& screen)
    : orvek::gui::Container(screen.getGUI(), orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)),
      gameLobbyPanel(nullptr),
      menuPanel(nullptr),
      newGamePanel(nullptr),
      screen(screen),
      versionLabel(nullptr) {
    menuPanel = new MenuPanel(*this);
    addChild(menuPanel);
    newGamePanel = new NewGamePanel(*this);
    addChild(newGamePanel);
    gameLobbyPanel = new GameLobbyPanel(*this);
    addChild(gameLobbyPanel);

    const tarsune::core::Version& version = tarsune::core::Version::VERSION;
    versionLabel = getFactory().createLabel(orvek::video::Text(""));
    versionLabel->setStringStyle("<style minLineHeight='1'/>");
    versionLabel->setCaption(orvek::video::Text(version.toString()), true);
    versionLabel->setHint(orvek::video::Text("r" + version.getRevision() + "<br/>" + version.getDeploymentBranch() + "<br/>" +
                                             version.getBuild()),
                          true);
    addChild(versionLabel);
    setBlendFactor(1.0);
    menuPanel->setVisible(true, true);
}

MenuHUD::~MenuHUD() = default;

void MenuHUD::align() {
    setDimension(screen.getDimension());
    menuPanel->center();
    newGamePanel->center();
    gameLobbyPanel->center();
    versionLabel->align(orvek::core::Alignment::BOTTOM_RIGHT);
    versionLabel->move(orvek::core::Vector(-4.0f, -4.0f));
}

void MenuHUD::showMessage(const std::string& captionKey, const std::string& messageKey) {
    GUI& gui = static_cast<GUI&>(getGUI());
    if (StatusPane* pane = gui.getStatusPane()) {
        pane->leaveGame();
    }
    menuPanel->setVisible(false, true);
    if (MessagePanel* dialog = gui.getMessagePanel()) {
        dialog->show(text(captionKey), text(messageKey), menuPanel);
    }
}

void MenuHUD::logMessage(const std::string& captionKey, const std::string& messageKey) {
    orvek::core::logger.logInfo(text(captionKey) + ": " + text(messageKey));
}

std::string MenuHUD::text(const std::string& key) const {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    if (const std::string* found = language.contains(key)) {
        return *found;
    }
    const std::string* unknown = language.contains("Messages/Unknown");
    return unknown != nullptr ? *unknown : key;
}

} // namespace tarsune::client::gui::menu
