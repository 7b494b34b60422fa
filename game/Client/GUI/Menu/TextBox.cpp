/*
 * Builds a labelled text box row by handing the base a caption, a row layout and a control from
 * the GUI factory.
 */
#include "game/Client/GUI/Menu/TextBox.h"

#include "engine/Core/Vector.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/LabeledRow.h"

namespace tarsune::client::gui::menu {

namespace {

// The caption's height above the control.
constexpr float CAPTION_HEIGHT = 12.0f;

} // namespace

// The row spans the full width of the parameter column, with the caption above the control, so no
// separate width has to be passed in.
GameLobbyPanel::TextBox::TextBox(orvek::gui::GUI& gui, const std::string& caption)
    : LabeledComponent(gui,
                       LabeledRow::above(WORLD_PARAMETER_CONTAINER_DIMENSION.getX(), CAPTION_HEIGHT,
                                         orvek::gui::Layout::GAP_DEFAULT),
                       orvek::video::Text(caption), gui.getFactory().createTextBox()) {}

GameLobbyPanel::TextBox::~TextBox() = default;

} // namespace tarsune::client::gui::menu
