#pragma once

#include <string>

#include "engine/GUI/TextBox.h"
#include "game/Client/GUI/LabeledComponent.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a text box.
class GameLobbyPanel::TextBox : public LabeledComponent<orvek::gui::TextBox> {
public:
    // The caption is shown as given, markup allowed.
    TextBox(orvek::gui::GUI& gui, const std::string& caption);
    ~TextBox() override;

    orvek::gui::TextBox* getControl() const { return getComponent(); }
};

} // namespace tarsune::client::gui::menu
