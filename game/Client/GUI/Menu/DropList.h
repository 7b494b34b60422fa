#pragma once

#include <string>

#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class DropList;
class Label;
}

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a drop list.
class GameLobbyPanel::DropList : public orvek::gui::LayoutContainer {
public:
    // The caption is shown as given, markup allowed.
    DropList(orvek::gui::GUI& gui, const std::string& caption);
    ~DropList() override;

    orvek::gui::Label* getLabel() const { return label; }
    orvek::gui::DropList* getControl() const { return control; }

private:
    orvek::gui::Label* label;
    orvek::gui::DropList* control;
};

} // namespace tarsune::client::gui::menu
