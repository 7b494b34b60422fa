#pragma once

#include <deque>

#include "engine/GUI/ImageButton.h"
#include "game/World/ByID.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// Steps through the own units that wait for orders: Tab selects the nearest
// idle unit not yet offered in the current cycle, Shift+Tab goes back through
// the units selected before. With "AutoCycleUnits" the selection also moves
// on by itself when the selected unit is done or dying, and when a new turn
// begins. The button itself stays invisible (its keys work because it is
// force-handled); the turn button asks it for the next idle unit.
class IdleUnitsButton : public orvek::gui::ImageButton {
public:
    // The most selections the history keeps (one more is dropped at the next).
    static constexpr std::size_t HISTORY_MAX = 1024;

    explicit IdleUnitsButton(MapHUD& hud);
    ~IdleUnitsButton() override;

    // Hides the button.
    void refresh();
    // Records a selection change: the new selected unit (or none); resetCycle
    // starts a new idle cycle.
    void refresh(tarsune::world::Unit* unit, bool resetCycle);
    // The unit to select next, or none; marks the selected unit as offered.
    tarsune::world::Unit* getNextIdleUnit();
    // The unit selected before the current one, or the current one when the
    // history is too short.
    tarsune::world::Unit* getPreviousUnit();
    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    // The unit the latest cycle started from.
    tarsune::world::Unit* getCycleStart() const { return cycleStart; }
    const std::deque<tarsune::world::Unit*>& getHistory() const { return history; }
    const tarsune::world::SetByID<tarsune::world::Unit>& getVisited() const { return visited; }
    MapHUD& getMapHUD() const { return hud; }

private:
    bool isAutoCycle() const;
    void select(tarsune::world::Unit* unit);

    MapHUD& hud;
    tarsune::world::SetByID<tarsune::world::Unit> visited;
    std::deque<tarsune::world::Unit*> history;
    tarsune::world::Unit* cycleStart = nullptr;
};

} // namespace tarsune::client::gui::world::map
