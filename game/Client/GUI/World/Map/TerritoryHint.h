#pragma once

#include "engine/Core/Link.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/Pane.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The tooltip of the map tile under the mouse: its visible features (with
// the turns a timed one has left), its coordinates and yields, and, while the
// tile is in sight, one line per unit standing on it. An unexplored tile
// gives no tooltip, and a tile out of sight never shows its units. The text
// label is handed to the GUI's one tooltip, which shows it beside the mouse;
// the pane itself stays hidden.
class TerritoryHint : public orvek::gui::Pane {
public:
    explicit TerritoryHint(MapHUD& hud);
    ~TerritoryHint() override;

    void setAnchorPosition(const orvek::core::Vector& position) { anchor = position; }
    // Rebuilds the text for the territory under the mouse and hands it to
    // the tooltip, or clears the tooltip.
    void refresh();
    // The territory under the mouse (none off the map), then refresh.
    void setTerritory(const tarsune::world::Territory* territory);
    // Hides the hint and forgets the territory while an open window covers
    // the pointer: the map takes no hover through a window, also one that
    // opened under a resting pointer.
    void hideUnderWindow();
    void onMessage(const orvek::core::Message& message) override;

    const orvek::core::Vector& getAnchorPosition() const { return anchor; }
    MapHUD& getMapHUD() const { return hud; }
    // The label, wherever the tooltip holds it; none once the GUI dropped it.
    orvek::gui::Label* getLabel() const { return label.get(); }
    const tarsune::world::Territory* getTerritory() const { return territory; }

private:
    // Whether an open window of the world HUD covers the pointer.
    bool isPointerUnderWindow() const;
    // Hides the pane and takes the text from the tooltip.
    void clear();

    orvek::core::Vector anchor;
    MapHUD& hud;
    // Built as the content's child; the tooltip takes it over while it
    // shows, so it is held by a link that turns null should the tooltip
    // delete it, and the pane deletes it wherever it is.
    orvek::core::Link<orvek::gui::Label> label;
    const tarsune::world::Territory* territory = nullptr;
};

} // namespace tarsune::client::gui::world::map
