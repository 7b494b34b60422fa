#pragma once

#include <string>
#include <vector>

#include "engine/Core/Timer.h"
#include "engine/GUI/Container.h"
#include "engine/Video/Text.h"

namespace orvek::gui {
class Blink;
class Delegate;
class Label;
class Panel;
class TextBox;
}

namespace tarsune::world {
class City;
}

namespace tarsune::client::gui {
class ChatContainer;
}

namespace tarsune::client::gui::world {

namespace city {
class CityHUD;
}

namespace map {
class MapHUD;
}

class BottomBar;
class CompendiumPanel;
class DialoguePanel;
class DiplomacyPanel;
class EconomyPanel;
class EventsPanel;
class GameOverPanel;
class KeyboardScrollController;
class MenuPanel;
class MilitaryPanel;
class Overlay;
class ReportPanel;
class ResearchPanel;
class TipPanel;
class TopBar;
class WorkshopPanel;
class MouseDragScrollController;
class MouseEdgeScrollController;
class TurnNotification;
class WorldScreen;
class ZoomController;

// The root of everything drawn over the map while a game runs: the map HUD
// and the city HUD (one of them shown at a time), the turn notification, the
// camera controllers, the in-game menu, the chat, and two caption lines, a
// transient message and a pulsing status. It lays them out when the screen
// size changes; the panels reach each other, the screen and the world
// through its getters. Getters of parts that are not built return null.
class WorldHUD : public orvek::gui::Container {
public:
    // How long a message caption stays, in milliseconds, and the fade of
    // both caption lines.
    static constexpr unsigned int MESSAGE_DURATION = 4000;
    static constexpr unsigned int CAPTION_FADE = 500;
    // The height the HUD gives the top and the bottom bar; each bar adds
    // its frame to it, so a bar is 2 pixels higher on screen.
    static constexpr float BAR_GIVEN_HEIGHT = 28.0f;

    explicit WorldHUD(WorldScreen& screen);
    ~WorldHUD() override;

    // Builds the children in their z-order; called by the constructor only.
    void create();
    // Places a mode's frame (the map HUD, the city HUD) between the top and
    // the bottom bar, 4 pixels from them and from the sides.
    void placeBetweenBars(orvek::gui::Component& frame);
    // Lays every child out for the screen's dimension.
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    // City mode: only for a city of the controlled player, or any city for a
    // spectator.
    void enterCity(tarsune::world::City& city);
    // Map mode again.
    void returnToMap();
    void refresh();
    // A transient caption with the chat sound: shown for 4 s from its arrival.
    // The text's raw strings are read as markup, its plain strings (what
    // players and servers wrote) are shown as written.
    void setMessageCaption(const orvek::video::Text& text);
    // The pulsing status line; an empty text hides it.
    void setStatusCaption(const std::string& text);

    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;

    // Whether a window, a menu or a dialog is open over the map or the city:
    // the strategic windows and the turn's report, the in-game menu, the save,
    // load and settings dialogs, the toolkit's context menu and the client's
    // notice (a tip below the top bar is no window: it covers nothing the
    // player plays on). The map's own keys (Space and Control+Space for the
    // turn, Escape for the menu) and the tips wait meanwhile.
    bool hasOpenWindow() const;
    // The open window, menu or dialog of those that covers the point in GUI
    // pixels; null where the map or the HUD's panels show.
    const orvek::gui::Component* getOpenWindowAt(const orvek::core::Vector& point) const;

    // The shown text box that is taking the player's typing (a name box of a
    // panel or a dialog), the chat's own box left out; null when none is.
    orvek::gui::TextBox* getTypingTextBox() const;

    city::CityHUD* getCityHUD() { return cityHUD; }
    tarsune::client::gui::ChatContainer* getChatContainer() { return chatContainer; }
    orvek::gui::Delegate* getChatDelegate() const { return chatDelegate; }
    map::MapHUD* getMapHUD() { return mapHUD; }
    MenuPanel* getMenuPanel() const { return menuPanel; }
    // The dialogs of saved games and settings; null while the client has none.
    orvek::gui::Panel* getLoadGamePanel() const { return loadGamePanel; }
    orvek::gui::Panel* getSaveGamePanel() const { return saveGamePanel; }
    orvek::gui::Panel* getSettingsPanel() const { return settingsPanel; }
    // The strategic windows, the bars, the tip and the map overlay; null
    // while the client has none.
    BottomBar* getBottomBar() const { return bottomBar; }
    CompendiumPanel* getCompendiumPanel() const { return compendiumPanel; }
    DialoguePanel* getDialoguePanel() const { return dialoguePanel; }
    DiplomacyPanel* getDiplomacyPanel() const { return diplomacyPanel; }
    EconomyPanel* getEconomyPanel() const { return economyPanel; }
    EventsPanel* getEventsPanel() const { return eventsPanel; }
    GameOverPanel* getGameOverPanel() const { return gameOverPanel; }
    MilitaryPanel* getMilitaryPanel() const { return militaryPanel; }
    Overlay* getOverlay() const { return overlay; }
    ReportPanel* getReportPanel() const { return reportPanel; }
    ResearchPanel* getResearchPanel() const { return researchPanel; }
    TipPanel* getTipPanel() const { return tipPanel; }
    TopBar* getTopBar() const { return topBar; }
    WorkshopPanel* getWorkshopPanel() const { return workshopPanel; }
    // The status line's text as last set; empty while it is hidden.
    const std::string& getStatusCaption() const { return statusCaption; }
    WorldScreen& getScreen() const { return screen; }
    // The HUD's own blend factor, whatever its screen's: 0 while it is
    // toggled away.
    double getOwnBlendFactor() const { return blendFactor < 0.0 ? (isVisible() ? 1.0 : 0.0) : blendFactor; }

    // The parts without a getter in the game, for the tests and the screen.
    orvek::gui::Label* getMessageLabel() const { return messageLabel; }
    // The surface behind the message's text, shown and faded with it.
    orvek::gui::Component* getMessageBacking() const { return messageBacking; }
    orvek::gui::Label* getStatusLabel() const { return statusLabel; }
    const orvek::core::Timer& getMessageTimer() const { return messageTimer; }
    TurnNotification* getTurnNotification() const { return turnNotification; }
    ZoomController* getZoomController() const { return zoomController; }
    MouseDragScrollController* getMouseDragScrollController() const { return mouseDragScrollController; }
    KeyboardScrollController* getKeyboardScrollController() const { return keyboardScrollController; }
    MouseEdgeScrollController* getMouseEdgeScrollController() const { return mouseEdgeScrollController; }

private:
    // The windows hasOpenWindow counts, each null where this HUD or its GUI
    // has none.
    std::vector<const orvek::gui::Component*> getWindows() const;
    // A caption label as both caption lines are made.
    orvek::gui::Label* createCaptionLabel(const std::string& style);
    // The caption lines' x: centred in the HUD.
    float captionX(orvek::gui::Label& label);
    // The lowest y of the panels the caption lines hang below.
    float captionTop();
    // Places the message's line at its row: centred in the room that the
    // shown mode's side panels (the army, the selection, the events...)
    // leave at that height, and wrapped to that room when it is too long,
    // so that it stays on the screen and off the panels.
    void placeMessage();
    // Fits the message's backing around its text and gives it the
    // message's visibility and fade, so that the map's banners and the
    // scene under the message do not show through its letters.
    void refreshMessageBacking();

    BottomBar* bottomBar;
    tarsune::client::gui::ChatContainer* chatContainer;
    orvek::gui::Delegate* chatDelegate;
    city::CityHUD* cityHUD;
    CompendiumPanel* compendiumPanel;
    DialoguePanel* dialoguePanel;
    DiplomacyPanel* diplomacyPanel;
    EconomyPanel* economyPanel;
    EventsPanel* eventsPanel;
    GameOverPanel* gameOverPanel;
    KeyboardScrollController* keyboardScrollController;
    orvek::gui::Panel* loadGamePanel;
    map::MapHUD* mapHUD;
    MenuPanel* menuPanel;
    orvek::gui::Component* messageBacking;
    orvek::gui::Label* messageLabel;
    orvek::core::Timer messageTimer;
    MilitaryPanel* militaryPanel;
    MouseDragScrollController* mouseDragScrollController;
    MouseEdgeScrollController* mouseEdgeScrollController;
    Overlay* overlay;
    ReportPanel* reportPanel;
    ResearchPanel* researchPanel;
    std::string statusCaption;
    orvek::gui::Panel* saveGamePanel;
    orvek::gui::Panel* settingsPanel;
    orvek::gui::Blink* statusBlink;
    orvek::gui::Label* statusLabel;
    TipPanel* tipPanel;
    TopBar* topBar;
    TurnNotification* turnNotification;
    WorkshopPanel* workshopPanel;
    WorldScreen& screen;
    ZoomController* zoomController;
};

} // namespace tarsune::client::gui::world
