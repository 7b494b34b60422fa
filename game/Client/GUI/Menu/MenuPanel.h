#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Label;
}

namespace tarsune::client::gui::menu {

class MenuHUD;

// The main menu panel: the first panel of the front end, from which the
// player continues the newest single-player game, starts a new one, loads a
// saved game, goes to multiplayer, opens the settings, the credits or the
// game's web page, or quits. Every showing makes it the panel a failed
// connection returns to and refreshes Continue from the newest saved game.
// While a game that this computer hosts still runs (its client crashed, or
// the host left it), the panel says so under its buttons and offers to
// return to it or, once confirmed, to end it.
class MenuPanel : public orvek::gui::Panel {
public:
    // The game's web page, opened by the Website button.
    static const std::string WEBSITE;
    // The confirmation's tag of ending the hosted game.
    static const std::string END_HOSTED_GAME_TAG;
    // How often the shown panel looks for a hosted game, in milliseconds.
    static constexpr unsigned int HOSTED_GAME_CHECK_INTERVAL = 1000;

    explicit MenuPanel(MenuHUD& hud);
    ~MenuPanel() override;

    void onMessage(const orvek::core::Message& message) override;
    void update(unsigned int elapsed) override;
    // Shows or hides the word about the hosted game as the process table
    // lists it now.
    void refreshHostedGame();
    // Points the load and save dialogs at the single-player or multiplayer
    // saved games and tells the status pane the mode and the player name
    // (the setting "AccountName" in both modes).
    void setMultiplayer(bool multiplayer);

    orvek::gui::Button* getContinueButton() const { return continueButton; }
    orvek::gui::Button* getNewGameButton() const { return newGameButton; }
    orvek::gui::Button* getLoadGameButton() const { return loadGameButton; }
    orvek::gui::Button* getMultiplayerButton() const { return multiplayerButton; }
    orvek::gui::Button* getSettingsButton() const { return settingsButton; }
    orvek::gui::Button* getCreditsButton() const { return creditsButton; }
    orvek::gui::Button* getWebsiteButton() const { return websiteButton; }
    orvek::gui::Button* getQuitButton() const { return quitButton; }
    MenuHUD& getHUD() const { return hud; }
    orvek::gui::Label* getHostedGameLabel() const { return hostedGameLabel; }
    orvek::gui::Button* getReturnToGameButton() const { return returnToGameButton; }
    orvek::gui::Button* getEndGameButton() const { return endGameButton; }
    // The port of the hosted game the panel tells of; 0 when none.
    unsigned short getHostedGamePort() const { return hostedGamePort; }

private:
    void addButtons();
    orvek::gui::Button* addButton(const std::string& key);
    // Hides this panel and shows the other one; a missing panel leaves the
    // menu as it is.
    void open(orvek::gui::Panel* panel);
    void addHostedGameNotice();
    void returnToHostedGame();
    void confirmEndHostedGame();
    void endHostedGame();

    orvek::gui::Button* creditsButton;
    MenuHUD& hud;
    orvek::gui::Button* loadGameButton;
    orvek::gui::Button* multiplayerButton;
    orvek::gui::Button* newGameButton;
    orvek::gui::Button* continueButton;
    orvek::gui::Button* quitButton;
    orvek::gui::Button* settingsButton;
    orvek::gui::Button* websiteButton;
    orvek::gui::Label* hostedGameLabel;
    orvek::gui::Button* returnToGameButton;
    orvek::gui::Button* endGameButton;
    int hostedGameID;
    unsigned short hostedGamePort;
    unsigned int sinceHostedGameCheck;
    // The panel's content height without the word about the hosted game.
    float plainHeight;
};

} // namespace tarsune::client::gui::menu
