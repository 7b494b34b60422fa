#pragma once

#include <vector>

#include "engine/GUI/Container.h"

namespace orvek::gui {
class Surface;
}

namespace tarsune::world {
class Operation;
class Order;
class Territory;
class Unit;
class World;
} // namespace tarsune::world

namespace tarsune::client::scene::overlay {
class OverlayView;
}

namespace tarsune::client::gui::world {
class WorldHUD;
class WorldScreen;
} // namespace tarsune::client::gui::world

namespace tarsune::client::gui::world::map {

class ArmyPanel;
class BattlePanel;
class EventsList;
class ForceEndTurnButton;
class IdleUnitsButton;
class MinimapPanel;
class OperationsPanel;
class PlayersPanel;
class RefitPanel;
class SelectionPanel;
class TerritoryHint;
class TurnButton;

// The HUD of the map mode: it places the map panels between the top and the
// bottom bar and holds the selection, either units (the first one is the one
// the panels show) or one operation. It tells its receivers of every change
// of the selection with ACTIVATED (no data). Clicks on the map select, and
// in target mode choose the target of an order, which is applied to the
// client's copy of the units first and then sent to the game server.
class MapHUD : public orvek::gui::Container {
public:
    using Units = std::vector<tarsune::world::Unit*>;

    explicit MapHUD(WorldHUD& hud);
    ~MapHUD() override;

    void create();
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    // Selection.
    void setSelection(const Units& units, bool focus, bool resetIdleCycle);
    void setSelection(tarsune::world::Unit* unit, bool focus, bool resetIdleCycle);
    void setSelection(tarsune::world::Operation* operation);
    void clearSelection();
    void addToSelection(const Units& units);
    void addToSelection(tarsune::world::Unit* unit);
    void removeFromSelection(tarsune::world::Unit* unit);
    void refreshSelection(bool focus, bool resetIdleCycle);

    // Target mode and orders.
    void setSelectionTargetMode(bool targetMode, const tarsune::world::Order* order, bool pathPreview);
    void setSelectionTargetAndOrder(tarsune::world::Territory* territory, const tarsune::world::Order* order);
    void sendSelectionTargetAndOrder();
    void showSelectionMovementLine(tarsune::world::Territory* territory, const tarsune::world::Order* order);
    void orderColonyPodDeployment();
    // One notification of the map's ground view (GroundView::Notification)
    // with the territory under the mouse, or none.
    void onGroundNotification(unsigned int type, tarsune::world::Territory* territory);

    ArmyPanel* getArmyPanel() const { return armyPanel; }
    BattlePanel* getBattlePanel() const { return battlePanel; }
    EventsList* getEventsList() const { return eventsList; }
    ForceEndTurnButton* getForceEndTurnButton() const { return forceEndTurnButton; }
    IdleUnitsButton* getIdleUnitsButton() const { return idleUnitsButton; }
    MinimapPanel* getMinimapPanel() const { return minimapPanel; }
    OperationsPanel* getOperationsPanel() const { return operationsPanel; }
    PlayersPanel* getPlayersPanel() const { return playersPanel; }
    RefitPanel* getRefitPanel() const { return refitPanel; }
    SelectionPanel* getSelectionPanel() const { return selectionPanel; }
    TerritoryHint* getTerritoryHint() const { return territoryHint; }
    TurnButton* getTurnButton() const { return turnButton; }
    orvek::gui::Surface* getTurnButtonShadow() const { return turnButtonShadow; }
    WorldHUD& getWorldHUD() const { return hud; }
    WorldScreen& getScreen() const;
    tarsune::world::World& getWorld() const;

    tarsune::world::Operation* getSelectedOperation() const { return selectedOperation; }
    const Units& getSelectedUnits() const { return selectedUnits; }
    tarsune::world::Unit* getSelectedUnit() const;
    bool isUnitSelected(const tarsune::world::Unit* unit) const;
    bool isTargetMode() const { return targetMode; }
    const tarsune::world::Order* getTargetOrder() const { return targetOrder; }
    bool isPathPreview() const { return pathPreview; }

private:
    // Whether the unit is the controlling player's own.
    static bool isOwn(const tarsune::world::Unit* unit);
    bool isSighted(const tarsune::world::Territory* territory) const;
    bool isShiftHeld() const;
    bool isControlHeld() const;
    // The selected units that belong to the controlling player, in order.
    Units getOwnSelectedUnits() const;
    void announce();
    void clickWithoutTargetMode(tarsune::world::Territory* territory);
    void clickInTargetMode(tarsune::world::Territory* territory);
    void releaseRightButton(tarsune::world::Territory* territory);
    // Why the unit does not go where a right-click sends it, as a key of the
    // language table: an unexplored territory, an enemy the unit cannot
    // attack, no route to the territory; empty when it goes (or stops on its
    // own territory).
    std::string getMoveObstacle(tarsune::world::Unit& unit, const tarsune::world::Territory* territory) const;
    void sendOperationOrder(tarsune::world::Operation& operation);
    void focusOn(const tarsune::world::Territory& territory, bool immediate);
    // The map scene's markers of selection, target and path; null while the
    // screen has no scene.
    tarsune::client::scene::overlay::OverlayView* getOverlayView() const;

    ArmyPanel* armyPanel = nullptr;
    BattlePanel* battlePanel = nullptr;
    EventsList* eventsList = nullptr;
    ForceEndTurnButton* forceEndTurnButton = nullptr;
    IdleUnitsButton* idleUnitsButton = nullptr;
    MinimapPanel* minimapPanel = nullptr;
    OperationsPanel* operationsPanel = nullptr;
    PlayersPanel* playersPanel = nullptr;
    RefitPanel* refitPanel = nullptr;
    tarsune::world::Operation* selectedOperation = nullptr;
    SelectionPanel* selectionPanel = nullptr;
    bool targetMode = false;
    const tarsune::world::Order* targetOrder = nullptr;
    bool pathPreview = true;
    TerritoryHint* territoryHint = nullptr;
    TurnButton* turnButton = nullptr;
    orvek::gui::Surface* turnButtonShadow = nullptr;
    Units selectedUnits;
    WorldHUD& hud;
};

} // namespace tarsune::client::gui::world::map
