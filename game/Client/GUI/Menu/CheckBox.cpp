#include "game/Client/GUI/Menu/CheckBox.h"

#include "engine/Core/Alignment.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "game/Client/GUI/Menu/LobbyRow.h"

namespace tarsune::client::gui::menu {

GameLobbyPanel::CheckBox::CheckBox(orvek::gui::GUI& gui, const std::string& caption)
    : orvek::gui::LayoutContainer(gui, new orvek::gui::FlowLayout(orvek::core::Alignment::TOP_LEFT,
                                                                  orvek::core::Vector(2.0f, 2.0f))),
      label(nullptr),
      control(nullptr) {
    const float width = WORLD_PARAMETER_CONTAINER_DIMENSION.getX();
    setDimension(orvek::core::Vector(width, 20.0f));
    label = LobbyRow::addCaption(*this, caption, orvek::core::Vector(width - 22.0f, 20.0f),
                                 orvek::core::Alignment::CENTER_LEFT);
    control = getFactory().createCheckBox();
    control->setDimension(orvek::core::Vector(20.0f, 20.0f));
    addChild(control);
}

GameLobbyPanel::CheckBox::~CheckBox() = default;

} // namespace tarsune::client::gui::menu
