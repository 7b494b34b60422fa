#pragma once

#include <string>

#include "engine/GUI/CheckBox.h"
#include "game/Client/GUI/LabeledComponent.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a check box right of its caption.
class GameLobbyPanel::CheckBox : public LabeledComponent<orvek::gui::CheckBox> {
public:
    // The caption is shown as given, markup allowed.
    CheckBox(orvek::gui::GUI& gui, const std::string& caption);
    ~CheckBox() override;

    orvek::gui::CheckBox* getControl() const { return getComponent(); }
};

} // namespace tarsune::client::gui::menu
