#include "game/Client/GUI/Menu/DropList.h"

#include "engine/Core/Alignment.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "game/Client/GUI/Menu/LobbyRow.h"

namespace tarsune::client::gui::menu {

GameLobbyPanel::DropList::DropList(orvek::gui::GUI& gui, const std::string& caption)
    : orvek::gui::LayoutContainer(gui, new orvek::gui::FlowLayout(orvek::core::Alignment::TOP_LEFT,
                                                                  orvek::gui::Layout::GAP_DEFAULT)),
      label(nullptr),
      control(nullptr) {
    const float width = WORLD_PARAMETER_CONTAINER_DIMENSION.getX();
    setDimension(orvek::core::Vector(width, 36.0f));
    label = LobbyRow::addCaption(*this, caption, orvek::core::Vector(width - 22.0f, 12.0f),
                                 orvek::core::Alignment::TOP_LEFT);
    control = getFactory().createDropList(orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(120.0f, 20.0f));
    control->setDimension(orvek::core::Vector(width, 20.0f));
    addChild(control);
}

GameLobbyPanel::DropList::~DropList() = default;

} // namespace tarsune::client::gui::menu
