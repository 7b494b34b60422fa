#pragma once

#include <memory>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Label;
class LayoutContainer;
class List;
} // namespace orvek::gui

namespace tarsune::world {
class Unit;
class UnitDesign;
} // namespace tarsune::world

namespace tarsune::client::gui {
class Highlight;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// Refits the selected own units that can still move and stand in a city to
// another of the player's designs: it lists the designs every such unit can
// take (same unit-type category, requirements met, not the one unit's own),
// each with its total price, greys those the credits do not cover, says in
// its bottom line what OK will do and sends one REFIT_UNIT per unit on OK.
// The units change when the server's records come back. The workshop button
// opens the unit workshop; closing it rebuilds the list.
class RefitPanel : public orvek::gui::Panel {
public:
    explicit RefitPanel(MapHUD& hud);
    ~RefitPanel() override;

    // The selected units that take part: own, able to move, in a city.
    std::vector<tarsune::world::Unit*> getUnits() const;
    void refresh();
    void refreshBottomLabel();
    void refreshOKButton();
    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::Label* getBottomLabel() const { return bottomLabel; }
    orvek::gui::Label* getHeadingLabel() const { return headingLabel; }
    orvek::gui::LayoutContainer* getButtonBar() const { return buttonBar; }
    orvek::gui::List* getList() const { return list; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Button* getWorkshopButton() const { return workshopButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    tarsune::client::gui::Highlight& getHighlightMarker() const { return *highlight; }

private:
    void createList();
    void createButtonBar();
    // Gives the list the height the other rows leave and lays the rows out.
    void fitList();
    // The design of the selected row, or none (no row, or a name that names no design).
    std::unique_ptr<tarsune::world::UnitDesign> getSelectedDesign() const;
    void refit();

    orvek::gui::Label* bottomLabel = nullptr;
    orvek::gui::LayoutContainer* buttonBar = nullptr;
    orvek::gui::Button* cancelButton = nullptr;
    orvek::gui::List* list = nullptr;
    std::unique_ptr<tarsune::client::gui::Highlight> highlight;
    MapHUD& hud;
    orvek::gui::Button* okButton = nullptr;
    orvek::gui::Label* headingLabel = nullptr;
    orvek::gui::Button* workshopButton = nullptr;
};

} // namespace tarsune::client::gui::world::map
