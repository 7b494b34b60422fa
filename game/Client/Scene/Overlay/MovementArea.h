#pragma once

#include "engine/Scene/SimpleModel.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::scene::overlay {

class OverlayView;

// The territories a unit can reach this turn: green where movement is left on
// arrival, yellow where arriving uses it up; positions relative to the unit's territory.
class MovementArea : public orvek::scene::SimpleModel {
public:
    static constexpr const char* MESH = "Overlay/MovementArea";

    explicit MovementArea(OverlayView& view);

    // Shows the unit's area, or hides it for null.
    void refresh(const tarsune::world::Unit* unit);
    const tarsune::world::Unit* getUnit() const { return unit; }

private:
    OverlayView& view;
    const tarsune::world::Unit* unit = nullptr;
};

} // namespace tarsune::client::scene::overlay
