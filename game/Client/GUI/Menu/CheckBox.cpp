/*
 * Builds one lobby row by giving its base a layout with the control beside the caption, as wide as
 * the world-parameter container, a caption read as markup and a check box from the GUI's factory.
 */
#include "game/Client/GUI/Menu/CheckBox.h"

#include "engine/Core/Vector.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/LabeledRow.h"

namespace tarsune::client::gui::menu {

GameLobbyPanel::CheckBox::CheckBox(orvek::gui::GUI& gui, const std::string& caption)
    : LabeledComponent(gui,
                       LabeledRow::beside(WORLD_PARAMETER_CONTAINER_DIMENSION.getX(), orvek::core::Vector(2.0f, 2.0f)),
                       orvek::video::Text(caption), gui.getFactory().createCheckBox()) {}

GameLobbyPanel::CheckBox::~CheckBox() = default;

} // namespace tarsune::client::gui::menu
