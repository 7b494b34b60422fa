/*
 * Builds one lobby row by giving its base a layout with the caption above the control, as wide as
 * the world-parameter container. The drop list comes from the GUI's factory at 120 by 20 units,
 * and the caption is read as markup.
 */
#include "game/Client/GUI/Menu/DropList.h"

#include "engine/Core/Vector.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/LabeledRow.h"

namespace tarsune::client::gui::menu {

namespace {

// The caption's height above the control.
constexpr float CAPTION_HEIGHT = 12.0f;

} // namespace

GameLobbyPanel::DropList::DropList(orvek::gui::GUI& gui, const std::string& caption)
    : LabeledComponent(
          gui,
          LabeledRow::above(WORLD_PARAMETER_CONTAINER_DIMENSION.getX(), CAPTION_HEIGHT,
                            orvek::gui::Layout::GAP_DEFAULT),
          orvek::video::Text(caption),
          gui.getFactory().createDropList(orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(120.0f, 20.0f))) {}

GameLobbyPanel::DropList::~DropList() = default;

} // namespace tarsune::client::gui::menu
