#pragma once

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Label;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The running game's menu: the player's faction as a heading (its tooltip
// tells the faction and the game's settings) and buttons to continue, save,
// load, open the settings, leave to the main menu or quit the program. The
// world HUD builds it hidden and centred; the dialogs opened from it return
// to it when they close.
class MenuPanel : public orvek::gui::Panel {
public:
    static constexpr float WIDTH = 220.0f;
    static constexpr float HEIGHT = 243.0f;

    explicit MenuPanel(WorldHUD& hud);
    ~MenuPanel() override = default;

    void onMessage(const orvek::core::Message& message) override;

    // The heading, its tooltip and whether loading is allowed, for the
    // current game; run on every showing.
    void refresh();
    void createFactionLabel();
    void createButtons();

    orvek::gui::Button* getContinueButton() const { return continueButton; }
    orvek::gui::Button* getExitToDesktopButton() const { return exitToDesktopButton; }
    orvek::gui::Button* getExitToMainMenuButton() const { return exitToMainMenuButton; }
    orvek::gui::Label* getFactionLabel() const { return factionLabel; }
    orvek::gui::Button* getLoadGameButton() const { return loadGameButton; }
    orvek::gui::Button* getSaveGameButton() const { return saveGameButton; }
    orvek::gui::Button* getSettingsButton() const { return settingsButton; }

    // Hides the menu and shows the dialog, in front, which returns here.
    void openDialog(orvek::gui::Panel* dialog);
    // A save, load or settings dialog opened by a shortcut over the map goes
    // back to the map: it shows no menu when it closes.
    static void openFromElsewhere(orvek::gui::Panel& dialog);

private:

    orvek::gui::Button* continueButton;
    orvek::gui::Button* exitToDesktopButton;
    orvek::gui::Button* exitToMainMenuButton;
    orvek::gui::Label* factionLabel;
    WorldHUD& hud;
    orvek::gui::Button* loadGameButton;
    orvek::gui::Button* saveGameButton;
    orvek::gui::Button* settingsButton;
};

} // namespace tarsune::client::gui::world
