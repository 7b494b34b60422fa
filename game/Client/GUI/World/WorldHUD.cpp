/*
 * Builds the layer of panels, bars and captions that lies over the game world, lays it out and
 * switches between the map and city views. The constructor creates the children and subscribes to
 * the screen and the display, whose messages come back through onMessage. The layout runs from the
 * window's edges inwards: the HUD takes the screen's size, the bars take the HUD's width, and the
 * captions hang below the tip panel. A message then goes through three steps: its text is set and
 * placed between the panels beside it, each update places it again and runs its timer, and the
 * backing copies its position and blend factor last. Several children exist only over the client's
 * own GUI root, so their pointers stay null elsewhere and shared code tests them before use.
 */
#include "game/Client/GUI/World/WorldHUD.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>
#include <memory>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Blink.h"
#include "engine/GUI/ContextMenu.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Display.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/ChatContainer.h"
#include "game/Client/GUI/Screen.h"
#include "game/Client/GUI/World/BottomBar.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/DiplomacyPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/EventsPanel.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/KeyboardScrollController.h"
#include "game/Client/GUI/World/Hidden.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/MouseDragScrollController.h"
#include "game/Client/GUI/World/MouseEdgeScrollController.h"
#include "game/Client/GUI/World/Overlay.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/Client/GUI/World/TurnNotification.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/GUI/World/ZoomController.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/LoadGamePanel.h"
#include "game/Client/GUI/SaveGamePanel.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

// The size align() gives both caption lines. The status line keeps this width, while the message
// line is resized by placeMessage() to the room it finds.
constexpr float CAPTION_WIDTH = 800.0f;
// Also the least height placeMessage() reckons with for a message, so a small font does not shrink
// the band in which panels are avoided.
constexpr float CAPTION_HEIGHT = 20.0f;
constexpr float CAPTION_GAP = 8.0f;
// The backing of the message line reaches this far past its text.
constexpr float BACKING_MARGIN_X = 12.0f;
constexpr float BACKING_MARGIN_Y = 3.0f;

} // namespace

// Every child pointer starts as null because create() hands *this to the children while the HUD is
// still being built: a child that asks for a sibling created later finds null, not an
// indeterminate pointer.
WorldHUD::WorldHUD(WorldScreen& screen)
    : orvek::gui::Container(screen.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)),
      bottomBar(nullptr),
      chatContainer(nullptr),
      chatDelegate(nullptr),
      cityHUD(nullptr),
      compendiumPanel(nullptr),
      dialoguePanel(nullptr),
      diplomacyPanel(nullptr),
      economyPanel(nullptr),
      eventsPanel(nullptr),
      gameOverPanel(nullptr),
      keyboardScrollController(nullptr),
      loadGamePanel(nullptr),
      mapHUD(nullptr),
      menuPanel(nullptr),
      messageBacking(nullptr),
      messageLabel(nullptr),
      messageTimer(MESSAGE_DURATION),
      militaryPanel(nullptr),
      mouseDragScrollController(nullptr),
      mouseEdgeScrollController(nullptr),
      overlay(nullptr),
      reportPanel(nullptr),
      researchPanel(nullptr),
      saveGamePanel(nullptr),
      settingsPanel(nullptr),
      statusBlink(nullptr),
      statusLabel(nullptr),
      tipPanel(nullptr),
      topBar(nullptr),
      turnNotification(nullptr),
      workshopPanel(nullptr),
      screen(screen),
      zoomController(nullptr) {
    // The timer runs from the start although no message is shown; its first trigger just hides a
    // label that is already hidden and stops the timer.
    messageTimer.start();
    create();
    setBlendFactor(1.0);
    setProgressive(true);
    setForceHandle(true);
    // Both senders reach the same onMessage(), which tells them apart by comparing the sender's
    // address.
    screen.addReceiver(this);
    getVideo().getDisplay()->addReceiver(this);
}

WorldHUD::~WorldHUD() = default;

// The order of creation matters. A child may need a pointer set further up, as the settings dialog
// takes menuPanel, and the labels added after the backing are drawn over it.
void WorldHUD::create() {
    zoomController = addChild(std::make_unique<ZoomController>(*this));

    menuPanel = addChild(std::make_unique<MenuPanel>(*this));
    hidden(menuPanel);

    // The save, load and settings dialogs (hidden by their own constructors).
    // They work on the client's world and settings: over a bare toolkit root
    // (the HUDs' headless tests) there are none.
    if (auto* clientGUI = dynamic_cast<tarsune::client::gui::GUI*>(&getGUI())) {
        saveGamePanel = addChild(std::make_unique<tarsune::client::gui::SaveGamePanel>(*clientGUI));
        loadGamePanel = addChild(std::make_unique<tarsune::client::gui::LoadGamePanel>(*clientGUI));
        settingsPanel = addChild(std::make_unique<tarsune::client::gui::SettingsPanel>(*clientGUI, menuPanel));
    }

    // The strategic windows, each added hidden, in this order: game over,
    // events, diplomacy, dialogue, economy, military, research, report,
    // workshop (then the turn notification), compendium.

    // game over
    gameOverPanel = addChild(std::make_unique<GameOverPanel>(*this));
    hidden(gameOverPanel);

    // events
    eventsPanel = addChild(hidden(std::make_unique<EventsPanel>(*this)));

    // diplomacy
    diplomacyPanel = addChild(std::make_unique<DiplomacyPanel>(*this));
    hidden(diplomacyPanel);

    // dialogue
    dialoguePanel = addChild(std::make_unique<DialoguePanel>(*this));
    hidden(dialoguePanel);

    // economy
    economyPanel = addChild(std::make_unique<EconomyPanel>(*this));
    hidden(economyPanel);

    // military
    militaryPanel = addChild(std::make_unique<MilitaryPanel>(*this));
    hidden(militaryPanel);

    // research
    researchPanel = addChild(std::make_unique<ResearchPanel>(*this));
    hidden(researchPanel);

    // report
    reportPanel = addChild(std::make_unique<ReportPanel>(*this));
    hidden(reportPanel);

    // workshop
    workshopPanel = addChild(std::make_unique<WorkshopPanel>(*this));
    hidden(workshopPanel);

    turnNotification = addChild(std::make_unique<TurnNotification>(*this));
    hidden(turnNotification);

    // compendium
    compendiumPanel = addChild(std::make_unique<CompendiumPanel>(*this));
    hidden(compendiumPanel);

    // The bars: top, then bottom (bound to the strategic windows above).

    // top bar
    topBar = addChild(std::make_unique<TopBar>(*this));

    // bottom bar
    bottomBar = addChild(std::make_unique<BottomBar>(*this));

    // Both mode frames are created whatever the root is, so align(), enterCity() and returnToMap()
    // use them without a null test. Those methods must therefore not run before create() has
    // finished.
    mapHUD = addChild(std::make_unique<map::MapHUD>(*this));
    cityHUD = addChild(std::make_unique<city::CityHUD>(*this));

    // tip panel
    tipPanel = addChild(std::make_unique<TipPanel>(*this));
    hidden(tipPanel);

    // The message's backing stays on top below the message, which is added
    // after it.
    messageBacking = addChild(getFactory().createSurface(Vector(), Vector(), "hint.background"));
    messageBacking->setInteractive(false);
    // It fades only as the message does.
    messageBacking->setBlendDuration(std::numeric_limits<unsigned int>::max());
    // Starts fully transparent; from here on refreshMessageBacking() sets the blend factor on each
    // update from that of the message.
    messageBacking->setBlendFactor(0.0);
    messageBacking->setStayOnTop(true);
    messageBacking->setVisible(false, false);
    messageLabel = createCaptionLabel("<style name='ShadowedLarge'/>");
    // A message longer than the room beside the panels takes more lines.
    messageLabel->setWordWrap(true);
    statusLabel = createCaptionLabel("<style name='ShadowedHuge'/>");

    statusBlink = addChild(std::make_unique<orvek::gui::Blink>(getGUI()));
    // The blink takes a reference to the label, so the label has to exist before this line.
    statusBlink->add(*statusLabel);

    // The chat reads the players of the client's world: over a bare toolkit
    // root (the HUDs' headless tests) there is none.
    if (dynamic_cast<tarsune::client::gui::GUI*>(&getGUI()) != nullptr) {
        chatContainer = addChild(std::make_unique<tarsune::client::gui::ChatContainer>(getGUI()));
        auto ownedChatDelegate = getFactory().createDelegate(*chatContainer);
        // The raw pointer is taken before the std::move below, which leaves ownedChatDelegate
        // empty. The HUD's child list owns the delegate afterwards.
        chatDelegate = ownedChatDelegate.get();
        chatDelegate->setVisible(false, false);
        chatDelegate->setForceHandle(true);
        addChild(std::move(ownedChatDelegate));
    }

    // The overlay layer, sent to the back before the drag controller.
    overlay = addChild(std::make_unique<Overlay>(*this));
    overlay->bringToBack();

    mouseDragScrollController = addChild(std::make_unique<MouseDragScrollController>(*this));
    // Called after the overlay's own bringToBack(), so the drag controller ends up behind the
    // overlay. Swapping the two calls would swap the layers.
    mouseDragScrollController->bringToBack();

    keyboardScrollController = addChild(std::make_unique<KeyboardScrollController>(*this));
    keyboardScrollController->setStayOnTop(true);

    mouseEdgeScrollController = addChild(std::make_unique<MouseEdgeScrollController>(*this));
    mouseEdgeScrollController->setStayOnTop(true);
}

// Makes a caption line as a child of the HUD, which owns it; the returned pointer is for use only.
// Automatic sizing is off so that the width set by align() or placeMessage() holds and the text is
// centred within it. The line begins invisible with a blend factor of 0, and setMessageCaption()
// or setStatusCaption() shows it.
orvek::gui::Label* WorldHUD::createCaptionLabel(const std::string& style) {
    orvek::gui::Label* label = addChild(getFactory().createLabel(orvek::video::Text("")));
    label->setAutoSize(false);
    label->setWordCut(false);
    label->setStringStyle(style);
    label->setAlignment(orvek::core::Alignment::TOP_CENTER);
    label->setInteractive(false);
    label->setBlendFactor(0.0);
    label->setStayOnTop(true);
    label->setVisible(false, false);
    return label;
}

// The list can hold null entries: the save, load and settings dialogs are missing over a bare
// toolkit root, and so callers must test each pointer. The tip panel, the turn notification and
// the chat are not counted as windows. A new window has to be added here as well as to the list in
// align(), or the map will not know that it covers a point.
std::vector<const orvek::gui::Component*> WorldHUD::getWindows() const {
    std::vector<const orvek::gui::Component*> windows = {
        eventsPanel,   diplomacyPanel, dialoguePanel, economyPanel,  militaryPanel, researchPanel,   reportPanel,
        workshopPanel, menuPanel,      saveGamePanel, loadGamePanel, settingsPanel, compendiumPanel, gameOverPanel};
    windows.push_back(getGUI().getContextMenu());
    if (const auto* client = dynamic_cast<const tarsune::client::gui::GUI*>(&getGUI())) {
        windows.push_back(client->getMessagePanel());
    }
    return windows;
}

bool WorldHUD::hasOpenWindow() const {
    const std::vector<const orvek::gui::Component*> windows = getWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const orvek::gui::Component* window) { return window != nullptr && window->isVisible(); });
}

// Returns the first match in the order of getWindows(), which is not the drawing order, so where
// two windows overlap the result need not be the upper one. Edges count as inside: a window at x
// 100 with width 50 covers 100 to 150, both included.
const orvek::gui::Component* WorldHUD::getOpenWindowAt(const Vector& point) const {
    for (const orvek::gui::Component* window : getWindows()) {
        if (window == nullptr || !window->isVisible()) {
            continue;
        }
        const Vector at = window->getAbsolutePosition();
        const Vector size = window->getStoredDimension();
        if (at.getX() <= point.getX() && point.getX() <= at.getX() + size.getX() && at.getY() <= point.getY() &&
            point.getY() <= at.getY() + size.getY()) {
            return window;
        }
    }
    return nullptr;
}

// Fits a frame between the bars with 4 pixels free on each side. With a HUD of 1280 by 720 and
// bars 40 high, the frame is placed at (4, 44) with size 1272 by 632, so it ends at y 676, 4 above
// the bottom bar. While create() has not yet made the bars, their given height stands in for them.
void WorldHUD::placeBetweenBars(orvek::gui::Component& frame) {
    const float top = topBar != nullptr ? topBar->getDimension().getY() : BAR_GIVEN_HEIGHT;
    const float bottom = bottomBar != nullptr ? bottomBar->getDimension().getY() : BAR_GIVEN_HEIGHT;
    frame.setPosition(Vector(4.0f, top + 4.0f));
    frame.setDimension(Vector(getDimension().getX() - 8.0f, getDimension().getY() - (bottom + top + 4.0f + 4.0f)));
}

// Each step reads what earlier ones set, so the order is fixed: the HUD's size, then the bars,
// then the panels, then the tip panel whose lower edge carries the captions, and the status line
// before the message line below it.
void WorldHUD::align() {
    setDimension(screen.getDimension());
    const Vector& dimension = getDimension();
    topBar->setDimension(Vector(dimension.getX(), BAR_GIVEN_HEIGHT));
    topBar->align();
    bottomBar->setDimension(Vector(dimension.getX(), BAR_GIVEN_HEIGHT));
    bottomBar->align();
    turnNotification->align();
    mapHUD->align();
    cityHUD->align();
    const std::initializer_list<orvek::gui::Panel*> centred = {
        eventsPanel,   diplomacyPanel, dialoguePanel, economyPanel,  militaryPanel,   researchPanel, reportPanel,
        workshopPanel, menuPanel,      saveGamePanel, loadGamePanel, settingsPanel, compendiumPanel, gameOverPanel};
    for (orvek::gui::Panel* panel : centred) {
        // The save, load and settings dialogs are null over a bare toolkit root.
        if (panel != nullptr) {
            panel->center();
        }
    }
    if (tipPanel != nullptr) {
        tipPanel->align();
    }
    const Vector caption(CAPTION_WIDTH, CAPTION_HEIGHT);
    statusLabel->setDimension(caption);
    statusLabel->setPosition(Vector(captionX(*statusLabel), captionTop() + CAPTION_GAP));
    messageLabel->setDimension(caption);
    // The message's y is decided here alone; placeMessage() changes x and width and keeps it. With
    // 20 high lines and gaps of 8, the message starts 36 below captionTop(). The width set above
    // is provisional until placeMessage() next runs.
    messageLabel->setPosition(
        Vector(captionX(*messageLabel), statusLabel->getPosition().getY() + statusLabel->getDimension().getY() +
                                            CAPTION_GAP));
    if (chatContainer != nullptr) {
        chatContainer->align(orvek::core::Alignment::BOTTOM_CENTER);
        // Lifts the chat from the bottom edge by a sixth of the HUD's height, 120 pixels at a
        // height of 720. It is rounded to keep the chat on whole pixels.
        chatContainer->move(Vector(0.0f, -std::round(dimension.getY() * 0.16666667f)));
    }
}

float WorldHUD::captionX(orvek::gui::Label& label) {
    return std::round((getDimension().getX() - label.getDimension().getX()) * 0.5f);
}

// Uses the tip panel's lower edge whether or not that panel is visible, so the captions do not
// depend on tips being shown.
float WorldHUD::captionTop() {
    // The tip panel hangs below the top bar; without it the caption lines
    // hang below the bar itself.
    if (tipPanel != nullptr) {
        return tipPanel->getPosition().getY() + tipPanel->getDimension().getY();
    }
    return topBar != nullptr ? topBar->getDimension().getY() : BAR_GIVEN_HEIGHT;
}

// Switches from the map to the city view. Does nothing without a controlling player, or when the
// city belongs to someone else, unless the controller is a spectator, who may open any city.
void WorldHUD::enterCity(tarsune::world::City& city) {
    tarsune::world::World& world = screen.getWorld();
    if (!world.hasController()) {
        return;
    }
    tarsune::world::Player& controller = world.getController();
    if (city.getPlayer() != &controller && !controller.isSpectator()) {
        return;
    }
    ORVEK_DEBUG("City screen: " + city.getName());
    mapHUD->clearSelection();
    mapHUD->setVisible(false, true);
    // The city is set before the frame is shown, so the frame does not appear with the previous
    // city.
    cityHUD->setCity(&city);
    cityHUD->setVisible(true, true);
    tarsune::client::scene::WorldScene* scene = screen.getScene();
    // The view opens without a scene or a territory too; then the camera simply stays where it is.
    if (scene != nullptr && city.getTerritory() != nullptr) {
        scene->getCameraManager().setFocusTarget(city.getTerritory()->getPosition(), false);
    }
}

// May also be called when no city is open: the yield overlays are still refreshed for the map's
// selected unit and the map is shown. Only the log line depends on the city view having been
// visible.
void WorldHUD::returnToMap() {
    if (cityHUD->isVisible()) {
        ORVEK_DEBUG("City screen closed");
    }
    if (overlay != nullptr) {
        overlay->refreshYieldOverlays(mapHUD->getSelectedUnit());
    }
    cityHUD->setVisible(false, true);
    mapHUD->setVisible(true, true);
}

void WorldHUD::refresh() {
    cityHUD->refresh();
}

void WorldHUD::setMessageCaption(const orvek::video::Text& text) {
    messageLabel->setCaption(text, true);
    // Measured at once with the new text, so that the message does not appear for a frame at the
    // place and width of the previous one.
    placeMessage();
    // Both the audio system and the sound itself are optional; the message is shown without them.
    if (orvek::audio::Audio* audio = getAudio()) {
        if (audio->getSoundManager()->contains("Interface/Chat") != nullptr) {
            audio->getFactory()->createManagedSoundSource("Interface", "Interface/Chat")->play();
        }
    }
    messageLabel->setBlendDuration(CAPTION_FADE);
    messageLabel->setVisible(true, true);
    // update() stops the timer once it has triggered, so it needs both a reset and a new start. A
    // message that replaces another one gets the full duration, not what was left of the first.
    messageTimer.reset();
    messageTimer.start();
}

void WorldHUD::setStatusCaption(const std::string& text) {
    statusCaption = text;
    statusLabel->setBlendDuration(CAPTION_FADE);
    if (text.empty()) {
        // The label keeps its old text here, so that text is what fades out. Setting the empty
        // caption first would blank the line at once.
        statusLabel->setVisible(false, true);
        return;
    }
    statusLabel->setCaption(orvek::video::Text(text), true);
    // Only x is worked out again; y stays as align() left it.
    statusLabel->setPosition(Vector(captionX(*statusLabel), statusLabel->getPosition().getY()));
    statusLabel->setVisible(true, true);
}

void WorldHUD::update(unsigned int elapsed) {
    orvek::gui::Component::update(elapsed);
    // A window opened or moved under a resting pointer takes the hover from
    // the map: the map's hint does not stay over it.
    if (mapHUD != nullptr) {
        if (map::TerritoryHint* hint = mapHUD->getTerritoryHint()) {
            hint->hideUnderWindow();
        }
    }
    messageTimer.update(elapsed);
    if (messageTimer.isTriggered()) {
        messageLabel->setVisible(false, true);
        // Without the stop, a timer that stays triggered would go on hiding the label on later
        // updates.
        messageTimer.stop();
    }
    // The panels beside the message come and go (the army of a selection
    // that the refused move left selected grows with its units).
    if (messageLabel->isVisible()) {
        placeMessage();
    }
    // Runs last, after the label has been moved, so the backing does not trail it by a frame. It
    // also runs when the label is hidden, since that is how the backing gets hidden in turn.
    refreshMessageBacking();
}

namespace {

// The boxes that the message's line keeps clear of: the shown children of
// the mode's frame, and of a list the lines it shows (the events list is
// mostly empty room).
void collectPanelBoxes(const orvek::gui::Container& frame, std::vector<orvek::core::Box>& boxes) {
    // The map and city frames are both passed in, and the hidden one adds nothing, so the message
    // avoids just the panels of the mode on screen.
    if (!frame.isVisible()) {
        return;
    }
    for (const orvek::gui::Component* child : frame.getChildren()) {
        if (!child->isVisible() || child->getBlendFactor() == 0.0) {
            continue;
        }
        if (const auto* list = dynamic_cast<const orvek::gui::List*>(child)) {
            for (const orvek::gui::AbstractListItem* item : list->getItems()) {
                if (item != nullptr && item->isVisible()) {
                    const Vector at = item->getAbsolutePosition();
                    boxes.emplace_back(at, at + item->getStoredDimension());
                }
            }
            // The list's own box is left out, so its empty part does not push the message aside.
            continue;
        }
        const Vector at = child->getAbsolutePosition();
        const Vector size = child->getStoredDimension();
        if (size.getX() > 0.0f && size.getY() > 0.0f) {
            boxes.emplace_back(at, at + size);
        }
    }
}

} // namespace

// Finds the width and x of the message between the panels at its height. Example with a HUD 1280
// wide and one panel from x 0 to 300: the first width is 1244, the panel moves left to 306, right
// is 1274, and the room is 1274 - 306 - 24 = 944. The label goes to x 318, so a backing around
// full lines begins at 306, 6 pixels beside the panel. Without panels the first round already
// confirms 1244.
void WorldHUD::placeMessage() {
    if (messageLabel == nullptr) {
        return;
    }
    // Between the message's backing and a panel beside it.
    constexpr float PANEL_GAP = 6.0f;
    // Narrower than this the message does not go: it keeps this width.
    constexpr float NARROWEST = 240.0f;
    std::vector<orvek::core::Box> boxes;
    for (const orvek::gui::Container* frame : {static_cast<const orvek::gui::Container*>(mapHUD),
                                               static_cast<const orvek::gui::Container*>(cityHUD)}) {
        if (frame != nullptr) {
            collectPanelBoxes(*frame, boxes);
        }
    }
    const float width = getDimension().getX();
    const float top = messageLabel->getPosition().getY();
    // As wide as the window allows: the text is centred in its line and the
    // backing hugs the text, so only a text longer than the room wraps.
    const float widest = std::max(NARROWEST, width - 2.0f * (PANEL_GAP + BACKING_MARGIN_X));
    float labelWidth = widest;
    float left = PANEL_GAP;
    float right = width - PANEL_GAP;
    // A wrapped message is taller and may meet more panels: the next round
    // measures it again.
    for (int round = 0; round < 3; ++round) {
        // This runs on each update while the message is visible, so the label is resized only when
        // its width really changes.
        if (messageLabel->getDimension().getX() != labelWidth) {
            messageLabel->setDimension(Vector(labelWidth, CAPTION_HEIGHT));
            // Read again: the wrapped lines are laid out on reading.
            messageLabel->getDimension();
        }
        const orvek::video::Text& text = messageLabel->getShownText();
        const float height = std::max(static_cast<float>(text.getHeight(getVideo())), CAPTION_HEIGHT);
        const float from = top - BACKING_MARGIN_Y - PANEL_GAP;
        const float to = top + height + BACKING_MARGIN_Y + PANEL_GAP;
        // The window's edges are kept as a panel's would be.
        left = PANEL_GAP;
        right = width - PANEL_GAP;
        for (const orvek::core::Box& box : boxes) {
            if (box.getMaxCorner().getY() <= from || box.getMinCorner().getY() >= to) {
                continue;
            }
            // A panel limits the side on which its middle lies. At a width of 1280 a box from 300
            // to 700 has its middle at 500 and moves the left limit to 706, even though it reaches
            // past the centre.
            const float middle = (box.getMinCorner().getX() + box.getMaxCorner().getX()) * 0.5f;
            if (middle < width * 0.5f) {
                left = std::max(left, box.getMaxCorner().getX() + PANEL_GAP);
            } else {
                right = std::min(right, box.getMinCorner().getX() - PANEL_GAP);
            }
        }
        // Where panels leave too little room the message keeps the narrowest width and may overlap
        // them: limits of 600 and 700 leave 76, which is raised to 240.
        const float room = std::max(NARROWEST, std::min(widest, right - left - 2.0f * BACKING_MARGIN_X));
        if (room == labelWidth) {
            break;
        }
        labelWidth = room;
    }
    // The third round can end with a new width that the label has not been given yet. It is
    // applied here without measuring again, which bounds the work when widths keep alternating.
    if (messageLabel->getDimension().getX() != labelWidth) {
        messageLabel->setDimension(Vector(labelWidth, CAPTION_HEIGHT));
    }
    // Centred in the room; with no panel beside it, in the HUD.
    float x = std::round(left + (right - left - labelWidth) * 0.5f);
    // Keeps the backing inside the window with its gap on both sides. The outer max wins if the
    // window is too narrow for both: at a width of 260 with a label of 240 the right limit gives
    // 2, and x becomes 18.
    x = std::max(PANEL_GAP + BACKING_MARGIN_X, std::min(x, width - PANEL_GAP - BACKING_MARGIN_X - labelWidth));
    if (messageLabel->getPosition().getX() != x) {
        messageLabel->setPosition(Vector(x, top));
    }
}

// Fits the backing to the text, not to the label, which is usually far wider. For a label at x 318
// that is 944 wide and a text 300 wide, the text begins at 640, and the backing at 628 with a
// width of 324.
void WorldHUD::refreshMessageBacking() {
    if (messageBacking == nullptr || messageLabel == nullptr) {
        return;
    }
    const double factor = std::max(0.0, messageLabel->getBlendFactor());
    const orvek::video::Text& text = messageLabel->getShownText();
    if (factor <= 0.0 || text.empty()) {
        messageBacking->setVisible(false, false);
        messageBacking->setBlendFactor(0.0);
        return;
    }
    orvek::video::Video& video = getVideo();
    const float width = static_cast<float>(text.getMaxLineWidth(video));
    const float height = std::max(static_cast<float>(text.getHeight(video)), messageLabel->getDimension().getY());
    if (width <= 0.0f) {
        messageBacking->setVisible(false, false);
        messageBacking->setBlendFactor(0.0);
        return;
    }
    const Vector& at = messageLabel->getPosition();
    const float left = std::round(at.getX() + (messageLabel->getDimension().getX() - width) * 0.5f);
    messageBacking->setDimension(Vector(width + 2.0f * BACKING_MARGIN_X, height + 2.0f * BACKING_MARGIN_Y));
    messageBacking->setPosition(Vector(left - BACKING_MARGIN_X, at.getY() - BACKING_MARGIN_Y));
    messageBacking->setVisible(messageLabel->isVisible(), false);
    messageBacking->setBlendFactor(factor);
}

// Returns the first text box that the search finds among the children, or null. The chat container
// is skipped here, and the chat's delegate, itself a child of the HUD, is passed on to the search.
// Both are null over a bare toolkit root.
orvek::gui::TextBox* WorldHUD::getTypingTextBox() const {
    // The chat's box stays with the chat, which handles its own Enter.
    const orvek::gui::Component* chat = chatDelegate;
    for (orvek::gui::Component* child : getChildren()) {
        if (child == chatContainer) {
            continue;
        }
        if (orvek::gui::TextBox* box = tarsune::client::gui::Screen::findTypingTextBox(*child, chat)) {
            return box;
        }
    }
    return nullptr;
}

// Handles the screen being hidden and the display's screenshot results. The casts turn both sides
// into Messenger pointers, so that the same base address is compared.
void WorldHUD::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == static_cast<orvek::core::Messenger*>(&screen)) {
        // Leaving the game closes the strategic windows.
        if (message.getType() == orvek::gui::MessageType::HIDDEN) {
            const std::initializer_list<orvek::gui::Panel*> strategic = {
                compendiumPanel, dialoguePanel, diplomacyPanel, economyPanel,
                eventsPanel,     militaryPanel, researchPanel,  workshopPanel};
            for (orvek::gui::Panel* panel : strategic) {
                if (panel != nullptr) {
                    panel->setVisible(false, true);
                }
            }
        }
        return;
    }
    orvek::video::Display* display = getVideo().getDisplay();
    if (message.getSender() != static_cast<orvek::core::Messenger*>(display)) {
        return;
    }
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    if (message.getType() == orvek::video::Display::SCREENSHOT_SAVED) {
        // The message's data is read as a std::string without a check of its type, so the sender
        // of SCREENSHOT_SAVED has to supply one. Null is allowed and gives an empty path.
        const auto* path = static_cast<const std::string*>(message.getData());
        orvek::video::Text caption(languageText(language, "Messages/ScreenShotSaved"));
        // A translated text whose placeholders do not fit makes the formatting throw. The caption
        // then keeps the unfilled text set above, so the player is still told that the screenshot
        // was saved.
        try {
            caption = (orvek::video::TextFormat(languageText(language, "Messages/ScreenShotSaved")) %
                       (path != nullptr ? *path : std::string()))
                          .text();
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("The screenshot caption cannot be filled: ") + error.what());
        }
        setMessageCaption(caption);
        orvek::core::logger.logInfo(caption.toString());
    } else if (message.getType() == orvek::video::Display::SCREENSHOT_FAILED) {
        const std::string caption = languageText(language, "Messages/ScreenShotSaveError");
        setMessageCaption(caption);
        orvek::core::logger.logInfo(caption);
    }
}

} // namespace tarsune::client::gui::world
