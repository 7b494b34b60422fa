#pragma once

#include "engine/GUI/List.h"

namespace tarsune::client::gui::world {
class WorldHUD;
}

namespace tarsune::client::gui::world::map {

// The list of the events of the turn along the right edge of the map, below
// the players panel and above the turn button. Its rows arrive with the map
// panels; its place is kept here.
class EventsList : public orvek::gui::List {
public:
    // currentTurn: the map's list of this turn's events (the events panel
    // keeps a history list of its own).
    EventsList(WorldHUD& hud, bool currentTurn);
    ~EventsList() override;

    // In current-turn mode: as high as the map HUD leaves between the players
    // panel (when shown) and the turn button above the minimap, at the top right.
    using orvek::gui::List::align;
    void align();
    bool isCurrentTurn() const { return currentTurn; }

private:
    WorldHUD& hud;
    bool currentTurn;
};

} // namespace tarsune::client::gui::world::map
