#pragma once

#include <string>

#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class CheckBox;
class Label;
}

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a check box right of its caption.
class GameLobbyPanel::CheckBox : public orvek::gui::LayoutContainer {
public:
    // The caption is shown as given, markup allowed.
    CheckBox(orvek::gui::GUI& gui, const std::string& caption);
    ~CheckBox() override;

    orvek::gui::Label* getLabel() const { return label; }
    orvek::gui::CheckBox* getControl() const { return control; }

private:
    orvek::gui::Label* label;
    orvek::gui::CheckBox* control;
};

} // namespace tarsune::client::gui::menu
