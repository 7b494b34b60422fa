#pragma once

#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class AbstractListItem;
class List;
} // namespace orvek::gui

namespace tarsune::world {
class Territory;
class Unit;
} // namespace tarsune::world

namespace tarsune::client::gui::world::map {

class MapHUD;

// The units standing on the selected unit's territory, one row each (named
// by the unit's ID), with the map selection marked among them. A click
// selects a unit, a Control click builds a multiple selection, a double
// click takes every own unit of the row's category there, Control+A every
// own selectable unit there. It stands above the selection panel, grows
// upwards with its rows until the room runs out, and shows while a unit is
// selected.
class ArmyPanel : public orvek::gui::Panel {
public:
    explicit ArmyPanel(MapHUD& hud);
    ~ArmyPanel() override;

    void addUnit(const tarsune::world::Unit& unit);
    void refresh();
    void refreshSelection();
    // Fits the panel to its rows within the room above the selection panel.
    void refreshDimension();
    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::List* getList() const { return list; }
    const tarsune::world::Territory* getTerritory() const { return territory; }

private:
    // The unit a row names, or none.
    tarsune::world::Unit* unitOf(const orvek::gui::AbstractListItem* row) const;
    bool standsHere(const tarsune::world::Unit* unit) const;

    MapHUD& hud;
    orvek::gui::List* list = nullptr;
    const tarsune::world::Territory* territory = nullptr;
};

} // namespace tarsune::client::gui::world::map
