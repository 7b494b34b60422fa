#include "game/Client/GUI/GUIFactory.h"

namespace tarsune::client::gui {

GUIFactory::GUIFactory(orvek::gui::GUI& gui, tarsune::world::World& world) : orvek::gui::GUIFactory(gui), world(world) {}

GUIFactory::~GUIFactory() = default;

} // namespace tarsune::client::gui
