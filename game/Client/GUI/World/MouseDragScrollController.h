#pragma once

#include "engine/Core/Vector.h"
#include "engine/GUI/Component.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// Drags the map with the left button: the map point under the cursor at the
// press stays under the cursor while it moves. A press-drag-release longer
// than SCROLL_THRESHOLD pixels is a drag, and its release is taken so that it
// does not also act as a click; a shorter one stays an ordinary click.
class MouseDragScrollController : public orvek::gui::Component {
public:
    static constexpr float SCROLL_THRESHOLD = 8.0f;

    explicit MouseDragScrollController(WorldHUD& hud);
    ~MouseDragScrollController() override = default;

    bool handle() override;

    bool isDragging() const { return dragging; }
    float getDragLength() const { return dragLength; }
    const orvek::core::Vector& getAnchor() const { return anchor; }

private:
    // The point of the ground plane under the cursor.
    orvek::core::Vector getMapPoint() const;

    orvek::core::Vector anchor;
    bool dragging;
    WorldHUD& hud;
    float dragLength;
};

} // namespace tarsune::client::gui::world
