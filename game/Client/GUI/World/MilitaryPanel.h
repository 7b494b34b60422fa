#pragma once

#include <string>
#include <vector>

#include "game/Client/GUI/World/AdvisorPanel.h"

namespace orvek::gui {
class Button;
class DropList;
class List;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
class Unit;
} // namespace tarsune::world

namespace tarsune::client::gui::world {

class WorldHUD;

// The military: every selectable unit of the controlled player, one row
// each, sorted by a key the player picks, beside the military advisor. Its
// selection is the map's unit selection, both ways: choosing rows selects
// the units on the map and the map's selection is mirrored in the list. A
// double press selects every unit of the same category; Refit opens the map
// HUD's refit panel for the selection.
class MilitaryPanel : public AdvisorPanel {
public:
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 609.0f;

    explicit MilitaryPanel(WorldHUD& hud);
    ~MilitaryPanel() override;

    // Rebuilds the unit list, mirrors the map selection and sets the advice.
    void refresh();
    // The list's selection and the refit button follow the map selection.
    void refreshSelection();
    void onMessage(const orvek::core::Message& message) override;

    // The player's units in the order of a sort key; a name that is no key
    // leaves the ID order.
    static std::vector<tarsune::world::Unit*> sort(std::vector<tarsune::world::Unit*> units, const std::string& key);

    orvek::gui::List* getUnitList() const { return unitList; }
    orvek::gui::DropList* getSortList() const { return sortList; }
    orvek::gui::Button* getRefitButton() const { return refitButton; }

private:
    void createUnitList();
    void createButtonBar();
    tarsune::world::Unit* unitOf(const std::string& name) const;
    void follow(bool on);

    WorldHUD& hud;
    orvek::gui::List* unitList = nullptr;
    orvek::gui::DropList* sortList = nullptr;
    orvek::gui::Button* refitButton = nullptr;
    // True while the panel itself rebuilds the list.
    bool refreshing = false;
};

} // namespace tarsune::client::gui::world
