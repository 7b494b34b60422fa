#pragma once

#include "engine/GUI/GUIFactory.h"

namespace tarsune::world {
class World;
}

namespace tarsune::client::gui {

// The client's widget factory: the toolkit's widgets, and the client's own
// rows and nodes that the panels show.
class GUIFactory : public orvek::gui::GUIFactory {
public:
    GUIFactory(orvek::gui::GUI& gui, tarsune::world::World& world);
    ~GUIFactory() override;

    tarsune::world::World& getWorld() const { return world; }

private:
    tarsune::world::World& world;
};

} // namespace tarsune::client::gui
