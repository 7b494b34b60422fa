#pragma once

#include "engine/GUI/Panel.h"

namespace tarsune::client::gui::world {

class WorldHUD;

// The research tree: every technology, what it needs and opens, and the
// player's current research.
class ResearchPanel : public orvek::gui::Panel {
public:
    explicit ResearchPanel(WorldHUD& hud);

    // Builds the tree's widgets from the world's technologies.
    void createTree();
};

} // namespace tarsune::client::gui::world
