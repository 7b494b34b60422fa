/*
 * Holds the panels and buttons laid over the map together with the selection they share, and turns
 * mouse input on the ground into selections and orders. Replacing the selection sends ACTIVATED to
 * the receivers, then refreshSelection brings the scene, the status caption, the target mode and
 * the idle cycle into line. Ground notifications are split by target mode: outside it a left click
 * selects, inside it the click gives an order. Orders are first written to the local units or
 * operation and then sent to the server as commands. World messages keep the selection in step
 * when its units or operation change or disappear.
 */
#include "game/Client/GUI/World/Map/MapHUD.h"

#include <algorithm>
#include <memory>

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/Hidden.h"
#include "game/Client/GUI/World/Map/ArmyPanel.h"
#include "game/Client/GUI/World/Map/BattlePanel.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"
#include "game/Client/GUI/World/Map/IdleUnitsButton.h"
#include "game/Client/GUI/World/Map/MinimapPanel.h"
#include "game/Client/GUI/World/Map/OperationsPanel.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Commands/OperationOrder.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Pathfinder.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using tarsune::client::scene::GroundView;
using tarsune::world::Operation;
using tarsune::world::Order;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

MapHUD::MapHUD(WorldHUD& hud)
    : orvek::gui::Container(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), hud(hud) {
    // The children must exist before the HUD registers for messages, because the handlers use some
    // of them without a null check, such as idleUnitsButton when a unit is removed.
    create();
    setBlendFactor(1.0);
    if (tarsune::client::scene::WorldScene* scene = getScreen().getScene()) {
        scene->getGroundView().addReceiver(this);
    }
    getWorld().addReceiver(this);
}

MapHUD::~MapHUD() {
    selectedUnits.clear();
}

WorldScreen& MapHUD::getScreen() const {
    return hud.getScreen();
}

tarsune::world::World& MapHUD::getWorld() const {
    return hud.getScreen().getWorld();
}

// Ownership of each child passes to the container in addChild; the members keep only the returned
// pointers. The order matters, as a child's constructor that asks the HUD for a sibling created
// further down does not find it yet.
void MapHUD::create() {
    operationsPanel = addChild(std::make_unique<OperationsPanel>(*this));
    playersPanel = addChild(std::make_unique<PlayersPanel>(*this));
    battlePanel = addChild(hidden(std::make_unique<BattlePanel>(*this)));
    // The tile's hint beside the pointer never hides the preview's figures,
    // nor the edge of a notice the pointer rests beside.
    if (orvek::gui::Hint* tooltip = getGUI().getHintObject()) {
        tooltip->keepClearOf(*battlePanel);
        // The message panel belongs to the client's GUI and not to this HUD, so it is reached by a
        // cast. With another kind of GUI, or before that panel exists, the hint keeps clear of the
        // battle panel alone.
        if (auto* client = dynamic_cast<tarsune::client::gui::GUI*>(&getGUI());
            client != nullptr && client->getMessagePanel() != nullptr) {
            tooltip->keepClearOf(*client->getMessagePanel());
        }
    }
    selectionPanel = addChild(hidden(std::make_unique<SelectionPanel>(*this)));
    auto ownedArmyPanel = std::make_unique<ArmyPanel>(*this);
    ownedArmyPanel->setAutoSize(true);
    armyPanel = addChild(hidden(std::move(ownedArmyPanel)));
    auto ownedTerritoryHint = std::make_unique<TerritoryHint>(*this);
    ownedTerritoryHint->setAutoSize(true);
    territoryHint = addChild(hidden(std::move(ownedTerritoryHint)));
    eventsList = addChild(std::make_unique<EventsList>(hud, true));
    playersPanel->addReceiver(eventsList);
    // Both buttons are built before the shadow, because its width is the sum of theirs, but they
    // are added after it, so the shadow comes first in the order of children.
    auto ownedTurnButton = std::make_unique<TurnButton>(*this);
    auto ownedForceEndTurnButton = std::make_unique<ForceEndTurnButton>(*this);
    turnButtonShadow = addChild(getGUI().getFactory().createSurface(
        Vector(0.0f, 0.0f),
        Vector(ownedTurnButton->getDimension().getX() + ownedForceEndTurnButton->getDimension().getX(),
               ownedTurnButton->getDimension().getY()),
        "shadow"));
    turnButton = addChild(std::move(ownedTurnButton));
    forceEndTurnButton = addChild(std::move(ownedForceEndTurnButton));
    idleUnitsButton = addChild(std::make_unique<IdleUnitsButton>(*this));
    minimapPanel = addChild(std::make_unique<MinimapPanel>(*this));
    auto ownedRefitPanel = std::make_unique<RefitPanel>(*this);
    ownedRefitPanel->setVisible(false, false);
    refitPanel = addChild(std::move(ownedRefitPanel));
}

// The steps build on each other. The HUD takes its own size first, the battle panel then needs the
// selection panel's place, the turn button hangs below the events list, and the shadow and the
// force button follow the turn button. Moving a step ahead of the one it reads from would use the
// old layout.
void MapHUD::align() {
    hud.placeBetweenBars(*this);
    const Vector size = getDimension();
    operationsPanel->align(orvek::core::Alignment::TOP_LEFT);
    selectionPanel->align(orvek::core::Alignment::BOTTOM_LEFT);
    const Vector selectionPosition = selectionPanel->getPosition();
    const Vector selectionDimension = selectionPanel->getDimension();
    battlePanel->setAnchorPosition(
        Vector(selectionPosition.getX() + selectionDimension.getX() + 6.0f, size.getY()));
    // The width is what the selection panel and the minimap leave free, less 18 for gaps. With a
    // HUD 1280 wide, a minimap of 260 and a selection panel of 300, the battle panel may take 1280
    // - 18 - 260 - 300 = 702.
    battlePanel->setMaxDimension(
        Vector(size.getX() - 18.0f - minimapPanel->getDimension().getX() - selectionDimension.getX(), 0.0f));
    armyPanel->refreshDimension();
    playersPanel->align(orvek::core::Alignment::TOP_RIGHT);
    eventsList->align();
    turnButton->setPosition(Vector(eventsList->getPosition().getX(),
                                   eventsList->getPosition().getY() + eventsList->getDimension().getY() + 6.0f));
    turnButtonShadow->setPosition(turnButton->getPosition());
    forceEndTurnButton->setPosition(Vector(
        turnButton->getPosition().getX() + turnButton->getDimension().getX() + 1.0f, turnButton->getPosition().getY()));
    minimapPanel->align(orvek::core::Alignment::BOTTOM_RIGHT);
    // The button sits to the left of the minimap with a gap of 6, its lower edge on the HUD's.
    // With the minimap at x 1000, a HUD 720 high and the button's 36 by 36, it goes to 958, 684.
    idleUnitsButton->setPosition(
        Vector(minimapPanel->getPosition().getX() - idleUnitsButton->getDimension().getX() - 6.0f,
               size.getY() - idleUnitsButton->getDimension().getY()));
    refitPanel->align(orvek::core::Alignment::CENTER);
}

bool MapHUD::handle() {
    // The name box of the selection panel takes its keys before the map HUD
    // sees them (the world screen's rule).
    return orvek::gui::Container::handle();
}

// The first unit leads the selection: the highlight, the movement line, the camera focus and the
// checks for a target all use it. Units added later go to the end, so the lead changes only when
// it is removed or the selection is replaced.
Unit* MapHUD::getSelectedUnit() const {
    return selectedUnits.empty() ? nullptr : selectedUnits.front();
}

bool MapHUD::isUnitSelected(const Unit* unit) const {
    return std::find(selectedUnits.begin(), selectedUnits.end(), unit) != selectedUnits.end();
}

// The message carries no data, so receivers have to read the selection back from the HUD.
void MapHUD::announce() {
    sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
}

// The list passed in must not be selectedUnits itself, which is emptied before the list is read.
// Null entries are skipped: A, null, B, A becomes A, B. Receivers are told before refreshSelection
// runs, so during the message the target mode and the idle cycle are still those of the former
// selection.
void MapHUD::setSelection(const Units& units, bool focus, bool resetIdleCycle) {
    selectedOperation = nullptr;
    selectedUnits.clear();
    // A unit given twice is kept once, at its first place.
    for (Unit* unit : units) {
        if (unit != nullptr && !isUnitSelected(unit)) {
            selectedUnits.push_back(unit);
        }
    }
    announce();
    refreshSelection(focus, resetIdleCycle);
}

// Null is allowed and empties the selection; the idle units button relies on this when it has no
// next unit to offer.
void MapHUD::setSelection(Unit* unit, bool focus, bool resetIdleCycle) {
    selectedOperation = nullptr;
    selectedUnits.clear();
    if (unit != nullptr) {
        selectedUnits.push_back(unit);
    }
    announce();
    refreshSelection(focus, resetIdleCycle);
}

// Units and an operation are never selected together: this overload empties the unit list, and the
// unit overloads reset the operation. Methods that test selectedOperation first depend on that.
void MapHUD::setSelection(Operation* operation) {
    selectedOperation = operation;
    selectedUnits.clear();
    announce();
    refreshSelection(false, true);
}

// A null operation drops units and operation alike, ends the target mode and starts a new idle
// cycle, without moving the camera.
void MapHUD::clearSelection() {
    setSelection(static_cast<Operation*>(nullptr));
}

// With no unit selected this is a plain new selection, which also drops a selected operation.
// Otherwise units are only appended and announced: the lead, the target mode and the idle history
// stay as they are.
void MapHUD::addToSelection(const Units& units) {
    if (selectedUnits.empty()) {
        setSelection(units, false, true);
        return;
    }
    for (Unit* unit : units) {
        if (unit != nullptr && !isUnitSelected(unit)) {
            selectedUnits.push_back(unit);
        }
    }
    announce();
}

void MapHUD::addToSelection(Unit* unit) {
    if (selectedUnits.empty()) {
        setSelection(unit, false, true);
        return;
    }
    if (unit != nullptr && !isUnitSelected(unit)) {
        selectedUnits.push_back(unit);
    }
    announce();
}

// A unit that is not selected is ignored without a message. Otherwise the rest is set as a new
// selection, so a new lead gets its highlight: removing A from A, B, C makes B the lead. This also
// ends a running target mode.
void MapHUD::removeFromSelection(Unit* unit) {
    const auto found = std::find(selectedUnits.begin(), selectedUnits.end(), unit);
    if (found == selectedUnits.end()) {
        return;
    }
    selectedUnits.erase(found);
    // The copy is needed because setSelection empties selectedUnits before it reads its argument.
    const Units remaining = selectedUnits;
    setSelection(remaining, false, true);
}

// Brings everything outside the unit list into line with the new selection. It runs after the list
// and the operation have been set, since it reads both, and it overwrites any target mode the
// former selection had.
void MapHUD::refreshSelection(bool focus, bool resetIdleCycle) {
    if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
        const Unit* unit = getSelectedUnit();
        // Without a lead unit a null group is passed, so the overlay does not keep the group of
        // the former selection.
        overlay->selectUnitGroup(unit != nullptr
                                     ? overlay->getWorldScene().getUnitView().getUnitGroup(unit->getID())
                                     : nullptr);
    }
    if (Unit* unit = getSelectedUnit()) {
        if (Territory* territory = unit->getTerritory()) {
            territory->bringToTop(*unit);
            if (focus) {
                focusOn(*territory, false);
            }
        }
    }
    if (selectedOperation != nullptr) {
        hud.setStatusCaption(getWorld().getLanguageManager().get("Messages/DeployOperation"));
        // A selected operation goes straight into target mode, so the next left click on the map
        // chooses where it deploys. The path preview is off because an operation has no unit to
        // draw a line for.
        setSelectionTargetMode(true, selectedOperation->getType().getOrder(Order::DEPLOY), false);
    } else {
        hud.setStatusCaption("");
        setSelectionTargetMode(false, nullptr, true);
    }
    // This call feeds the unit history behind Shift+Tab; a selection that bypassed it could not be
    // stepped back to.
    idleUnitsButton->refresh(getSelectedUnit(), resetIdleCycle);
}

tarsune::client::scene::overlay::OverlayView* MapHUD::getOverlayView() const {
    tarsune::client::scene::WorldScene* scene = getScreen().getScene();
    return scene != nullptr ? &scene->getOverlayView() : nullptr;
}

void MapHUD::focusOn(const Territory& territory, bool immediate) {
    if (tarsune::client::scene::WorldScene* scene = getScreen().getScene()) {
        scene->getCameraManager().setFocusTarget(territory.getPosition(), immediate);
    }
}

bool MapHUD::isOwn(const Unit* unit) {
    return unit != nullptr && unit->getWorld().hasController() && unit->belongsToController();
}

// A null territory and a world without a controller both count as not sighted, so callers may pass
// on whatever territory the ground reports.
bool MapHUD::isSighted(const Territory* territory) const {
    return territory != nullptr && getWorld().hasController() &&
           getWorld().getController().hasSightedTerritory(*territory);
}

bool MapHUD::isShiftHeld() const {
    const orvek::input::Keyboard& keyboard = *getGUI().getInput().getKeyboard();
    return keyboard.isKeyActive(orvek::input::Key::LEFT_SHIFT) || keyboard.isKeyActive(orvek::input::Key::RIGHT_SHIFT);
}

bool MapHUD::isControlHeld() const {
    return getGUI().getInput().getKeyboard()->isKeyActive(orvek::input::Key::LEFT_CONTROL);
}

MapHUD::Units MapHUD::getOwnSelectedUnits() const {
    Units own;
    for (Unit* unit : selectedUnits) {
        if (isOwn(unit)) {
            own.push_back(unit);
        }
    }
    return own;
}

// A null order with value true is the mode of a held right button, in which the order is chosen
// from the territory under the pointer. A given order is kept and tested against that territory.
// Leaving the mode also takes the movement area away.
void MapHUD::setSelectionTargetMode(bool value, const Order* order, bool preview) {
    targetMode = value;
    targetOrder = order;
    pathPreview = preview;
    if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
        overlay->showTarget(value, false);
        overlay->showMovementArea(value ? getSelectedUnit() : nullptr);
    }
}

// Changes only the local objects; sendSelectionTargetAndOrder has to follow for the server to hear
// of it. For an operation the order argument is ignored, as it can only deploy.
void MapHUD::setSelectionTargetAndOrder(Territory* territory, const Order* order) {
    if (selectedOperation != nullptr) {
        selectedOperation->setOrderByName(Order::DEPLOY);
        selectedOperation->setTerritory(territory);
        return;
    }
    // Only the player's own units take orders; others in the selection are
    // there to be looked at.
    for (Unit* unit : getOwnSelectedUnits()) {
        Territory* target = territory;
        // A given order without a territory is aimed at the unit's own territory. A territory
        // without an order lets each unit pick its smart order, so units of one group may end up
        // with different orders from one click. With neither, the order is cleared.
        if (order != nullptr) {
            unit->setOrderByName(order->getName(), true);
            if (target == nullptr) {
                target = unit->getTerritory();
            }
        } else if (territory != nullptr) {
            unit->setOrder(unit->getSmartOrderForTarget(*territory), true);
        } else {
            unit->setOrder(nullptr, true);
            target = unit->getTerritory();
        }
        unit->setTarget(target, true);
    }
}

// Each command is built from the order and target its unit or operation holds at this moment, so
// these must be set before the call. A group sends one command per own unit, and an operation of
// another player sends nothing.
void MapHUD::sendSelectionTargetAndOrder() {
    if (selectedOperation != nullptr) {
        if (selectedOperation->belongsToController()) {
            sendOperationOrder(*selectedOperation);
        }
        return;
    }
    for (Unit* unit : getOwnSelectedUnits()) {
        ServerCommand::send(getGUI(), tarsune::world::UnitOrder(*unit));
    }
}

void MapHUD::sendOperationOrder(Operation& operation) {
    ServerCommand::send(getGUI(), tarsune::world::OperationOrder(operation));
}

// Draws the line for the lead unit only. A null territory removes the line, and nothing happens
// while the path preview is off, as with a selected operation.
void MapHUD::showSelectionMovementLine(Territory* territory, const Order* order) {
    Unit* unit = getSelectedUnit();
    if (!pathPreview || unit == nullptr) {
        return;
    }
    tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView();
    if (territory == nullptr) {
        if (overlay != nullptr) {
            overlay->showMovementLine(nullptr);
        }
        return;
    }
    // The line is drawn from a preview of the order on the unit itself; the
    // unit gets its own order and target back at once.
    Territory* formerTarget = unit->getTarget();
    const Order* formerOrder = unit->getOrder();
    // The overlay must take what it needs from the unit during showMovementLine, since the former
    // target and order return right after it. An early return between here and the restoring lines
    // would leave the previewed order on the unit.
    unit->setTarget(territory, true);
    if (order != nullptr) {
        unit->setOrderByName(order->getName(), true);
    } else {
        unit->setOrder(unit->getSmartOrderForTarget(*territory), true);
    }
    if (overlay != nullptr) {
        overlay->showMovementLine(unit);
    }
    unit->setTarget(formerTarget, true);
    unit->setOrder(formerOrder, true);
}

void MapHUD::orderColonyPodDeployment() {
    tarsune::world::World& world = getWorld();
    if (!world.hasController()) {
        return;
    }
    // Only the pod the game starts with, in its first turn, and only until it
    // has an order: a pod produced later keeps whatever order the player
    // gives it, however often the screen is shown or the game loaded.
    if (world.getParameters().getTurn() > 1) {
        return;
    }
    tarsune::world::Player& player = world.getController();
    for (Operation* operation : player.getOperations()) {
        if (!operation->hasType() || operation->getType().getName() != "ColonyPod") {
            continue;
        }
        // The return below stands outside this check, so the first colony pod found ends the
        // search even if it already has an order, and a second pod is not touched.
        if (operation->getOrder() == nullptr) {
            operation->setTerritory(player.getStartTerritory());
            operation->setOrderByName(Order::DEPLOY);
            sendOperationOrder(*operation);
        }
        return;
    }
}

void MapHUD::onMessage(const orvek::core::Message& message) {
    orvek::gui::Container::onMessage(message);
    tarsune::client::scene::WorldScene* scene = getScreen().getScene();
    // The message data is a territory only when the ground view is the sender, and it may be null.
    // World messages carry other objects, so the sender has to be checked before the cast.
    if (scene != nullptr && message.getSender() == &scene->getGroundView()) {
        onGroundNotification(message.getType(), static_cast<Territory*>(message.getData()));
        return;
    }
    if (message.getSender() != &getWorld()) {
        return;
    }
    switch (message.getType()) {
    case WorldMessage::OPERATION_CHANGED:
        // The second test is needed because message data and selection could both be null and
        // would then compare equal. Once the operation is in its DEPLOY state there is nothing
        // left to choose, and the selection is dropped.
        if (message.getData() == selectedOperation && selectedOperation != nullptr) {
            if (selectedOperation->getState() == Operation::DEPLOY) {
                clearSelection();
            } else {
                announce();
            }
        }
        break;
    case WorldMessage::OPERATION_REMOVED:
        if (message.getData() == selectedOperation && selectedOperation != nullptr) {
            clearSelection();
        }
        break;
    case WorldMessage::TERRITORY_CHANGED:
        if (Unit* unit = getSelectedUnit(); unit != nullptr && message.getData() == unit->getTerritory()) {
            announce();
        }
        break;
    case WorldMessage::UNIT_CHANGED: {
        // Only the lead unit is watched here. If it moves out of sight the whole selection goes,
        // and if it boards a transport the transport is selected in its place; in any other case
        // receivers are just told to refresh.
        Unit* unit = getSelectedUnit();
        if (unit == nullptr || message.getData() != unit) {
            break;
        }
        if (!isSighted(unit->getTerritory())) {
            clearSelection();
        } else if (Unit* transport = unit->getTransport()) {
            setSelection(transport, false, true);
        } else {
            announce();
        }
        break;
    }
    case WorldMessage::UNIT_REMOVED: {
        auto* unit = static_cast<Unit*>(message.getData());
        // When the unit that started the idle cycle disappears without being selected, the cycle
        // has to be restarted here. If it is selected, removeFromSelection below restarts the
        // cycle through setSelection.
        if (unit != nullptr && idleUnitsButton->getCycleStart() == unit && !isUnitSelected(unit)) {
            idleUnitsButton->refresh(getSelectedUnit(), true);
        }
        if (unit == nullptr || !isUnitSelected(unit)) {
            break;
        }
        // The freight is read before the carrier leaves the selection and then takes its place. A
        // carrier selected alone leaves its freight as the new selection; from carrier and B the
        // result is B, freight.
        Unit* freight = unit->getFreight();
        removeFromSelection(unit);
        if (freight != nullptr) {
            addToSelection(freight);
        }
        break;
    }
    default:
        break;
    }
}

// The lead unit and its ownership are read once at the top, so a case must not go on using them
// after it has changed the selection.
void MapHUD::onGroundNotification(unsigned int type, Territory* territory) {
    Unit* unit = getSelectedUnit();
    const bool ownUnit = isOwn(unit);
    switch (type) {
    case GroundView::Notification::DOUBLE_CLICK:
        if (!targetMode && isSighted(territory)) {
            const Units units = territory->getSelectableControllerUnits();
            if (isShiftHeld()) {
                addToSelection(units);
            } else {
                setSelection(units, false, true);
            }
        }
        break;
    case GroundView::Notification::MOVE:
        if (targetMode && ownUnit) {
            if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
                // The target marker is shown only for a chosen order, and valid tells the overlay
                // whether the lead unit could carry it out there. With the right button held there
                // is no chosen order, and only the line follows the pointer.
                const bool valid = targetOrder != nullptr && territory != nullptr &&
                                   unit->isValidOrderForTarget(targetOrder->getName(), *territory);
                overlay->showTarget(targetOrder != nullptr, valid);
            }
            showSelectionMovementLine(territory, targetOrder);
        } else if (selectedOperation != nullptr) {
            if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
                overlay->showTarget(true, territory != nullptr && selectedOperation->canExecuteOrderForTerritory(
                                                                     Order::DEPLOY, territory));
            }
        }
        break;
    case GroundView::Notification::LEFT_RELEASE:
        if (targetMode) {
            clickInTargetMode(territory);
        } else {
            clickWithoutTargetMode(territory);
        }
        break;
    // A press outside target mode starts aiming, and the release gives the order. A press while
    // target mode is on cancels it: the unit's line returns to its real target, or the operation
    // is deselected. The release after a cancel finds target mode off and does nothing.
    case GroundView::Notification::RIGHT_PRESS:
        if (selectedOperation != nullptr) {
            if (selectedOperation->belongsToController() && targetMode) {
                clearSelection();
            }
        } else if (ownUnit && !targetMode) {
            setSelectionTargetMode(true, nullptr, true);
            showSelectionMovementLine(territory, nullptr);
        } else if (ownUnit) {
            showSelectionMovementLine(unit->getTarget(), unit->getOrder());
            setSelectionTargetMode(false, nullptr, true);
        }
        break;
    case GroundView::Notification::RIGHT_RELEASE:
        if (targetMode) {
            releaseRightButton(territory);
        }
        break;
    default:
        break;
    }
}

// Territory out of sight, or none at all, clears the selection. Control takes all selectable units
// of the controller there, and Shift adds instead of replacing.
void MapHUD::clickWithoutTargetMode(Territory* territory) {
    if (!isSighted(territory)) {
        clearSelection();
        return;
    }
    const bool shift = isShiftHeld();
    if (isControlHeld()) {
        const Units units = territory->getSelectableControllerUnits();
        if (shift) {
            addToSelection(units);
        } else {
            setSelection(units, false, true);
        }
        return;
    }
    // A unit is tried before the city, so on a territory with both the click selects the unit, and
    // the city opens only where no unit can be selected. Entering a city leaves the selection as
    // it is.
    if (Unit* unit = territory->getSelectableUnit()) {
        if (shift) {
            addToSelection(unit);
        } else {
            setSelection(unit, false, true);
        }
        return;
    }
    if (tarsune::world::City* city = territory->getCity()) {
        hud.enterCity(*city);
        return;
    }
    clearSelection();
}

// A click on an unsuitable territory leaves target mode on, so the player can try another one.
// After a valid click the order is set, sent and the mode ended, in that order, because ending the
// mode resets targetOrder.
void MapHUD::clickInTargetMode(Territory* territory) {
    if (selectedOperation != nullptr) {
        if (selectedOperation->belongsToController() && targetOrder != nullptr && territory != nullptr &&
            selectedOperation->canExecuteOrderForTerritory(targetOrder->getName(), territory)) {
            setSelectionTargetAndOrder(territory, targetOrder);
            sendSelectionTargetAndOrder();
            setSelectionTargetMode(false, nullptr, true);
        }
        return;
    }
    Unit* unit = getSelectedUnit();
    if (!isOwn(unit)) {
        return;
    }
    // A move that cannot lead there says why, as a right-click does.
    std::string obstacle;
    if (targetOrder != nullptr) {
        if (territory != nullptr && targetOrder->getName() == Order::MOVE) {
            obstacle = getMoveObstacle(*unit, territory);
        }
        // The obstacle was worked out above, while the unit still had its former order. An invalid
        // target shows it and stops here; a valid move is sent all the same and the caption
        // follows at the end. Only the lead unit is tested, but the order goes to all own units
        // selected.
        if (territory == nullptr || !unit->isValidOrderForTarget(targetOrder->getName(), *territory)) {
            if (!obstacle.empty()) {
                hud.setMessageCaption(orvek::video::Text(getWorld().getLanguageManager().get(obstacle)));
            }
            return;
        }
        setSelectionTargetAndOrder(territory, targetOrder);
        if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
            overlay->showConfirmation(*unit);
        }
    } else {
        // With no chosen order the click gives no new one. The line goes back to the target the
        // unit already has, and the send below repeats the orders the units hold.
        showSelectionMovementLine(unit->getTarget(), unit->getOrder());
    }
    selectionPanel->refreshCurrentOrder();
    sendSelectionTargetAndOrder();
    setSelectionTargetMode(false, nullptr, true);
    if (!obstacle.empty()) {
        hud.setMessageCaption(orvek::video::Text(getWorld().getLanguageManager().get(obstacle)));
    }
}

// Returns the language key of the reason why a move would fail, or an empty string when there is
// nothing to report. It changes neither the unit nor its order, so it can be asked before an order
// is set.
std::string MapHUD::getMoveObstacle(Unit& unit, const Territory* territory) const {
    tarsune::world::Player* player = unit.getPlayer();
    if (territory == nullptr || territory == unit.getTerritory() || unit.getTerritory() == nullptr ||
        player == nullptr || unit.getType() == nullptr) {
        return "";
    }
    // This test comes first, so that the messages below, about water or enemies, reveal nothing
    // about a territory the player has not explored.
    if (!player->hasExploredTerritory(*territory)) {
        return "Messages/MoveUnexplored";
    }
    // A land unit steps onto water only where its side has learnt to cross
    // it; a route may still lead to the shore, where the unit would stay.
    const bool ontoWater = unit.getType()->getField() == tarsune::world::UnitType::LAND && territory->isWater() &&
                           !player->hasTravelOnWater();
    const Order* order = unit.getSmartOrderForTarget(*territory);
    if (order == nullptr) {
        // An enemy city counts as soon as the territory is explored, but enemy units count only
        // while it is in sight, so the message does not give away units the player cannot see. If
        // an enemy stands on water, the attack message wins.
        const bool enemy = territory->hasEnemyCity(*player) ||
                           (player->hasSightedTerritory(*territory) && territory->hasEnemyUnits(*player));
        return enemy ? "Messages/MoveCannotAttack" : ontoWater ? "Messages/MoveOntoWater" : "";
    }
    if (order->getName() == Order::MOVE && ontoWater) {
        return "Messages/MoveOntoWater";
    }
    // Only a plain move is checked for a route; other smart orders report no obstacle. A path
    // needs at least two territories to count as a route. The search comes last, so it runs only
    // when the simpler reasons do not apply.
    if (order->getName() == Order::MOVE &&
        player->getPathfinder()
                .getPath(*unit.getTerritory(), *territory, &unit,
                         static_cast<unsigned int>(tarsune::world::Pathfinder::DEFAULT_MAX_LENGTH))
                .size() < 2) {
        return "Messages/MoveNoRoute";
    }
    return "";
}

void MapHUD::releaseRightButton(Territory* territory) {
    // Target mode ends before anything else, so it is off on each way out of this method. The
    // selection itself is not touched and can still be read below.
    setSelectionTargetMode(false, nullptr, true);
    Unit* unit = getSelectedUnit();
    const bool ownOperation = selectedOperation != nullptr && selectedOperation->belongsToController();
    // Without an own unit or operation to order, a release over another
    // player's land or units opens a dialogue with that player.
    DialoguePanel* dialogue = hud.getDialoguePanel();
    if (territory != nullptr && !isOwn(unit) && !ownOperation && dialogue != nullptr && !dialogue->isVisible() &&
        getWorld().hasController()) {
        tarsune::world::Player* contact = territory->getContact(getWorld().getController());
        if (contact != nullptr && !contact->isNative()) {
            dialogue->startDialogue(*contact, false);
            dialogue->setVisible(true, true);
            return;
        }
    }
    if (isOwn(unit)) {
        // The order goes as given; where it cannot lead anywhere the player
        // hears why rather than seeing the unit stay.
        const std::string obstacle = getMoveObstacle(*unit, territory);
        // The null order lets each own unit choose its smart order for the territory. A release
        // where there is no territory clears the orders and aims the units at the place where they
        // stand.
        setSelectionTargetAndOrder(territory, nullptr);
        selectionPanel->refreshCurrentOrder();
        if (tarsune::client::scene::overlay::OverlayView* overlay = getOverlayView()) {
            overlay->showConfirmation(*unit);
        }
        // The commands are sent whether or not an obstacle was found; the caption only explains
        // what the player will see.
        sendSelectionTargetAndOrder();
        if (!obstacle.empty()) {
            hud.setMessageCaption(orvek::video::Text(getWorld().getLanguageManager().get(obstacle)));
        }
    } else if (ownOperation) {
        selectedOperation->setOrderByName(Order::DEPLOY);
        selectedOperation->setTerritory(territory);
        sendOperationOrder(*selectedOperation);
    }
}

} // namespace tarsune::client::gui::world::map
