#pragma once

#include <string>

#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class TextBox;
class Label;
}

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a text box.
class GameLobbyPanel::TextBox : public orvek::gui::LayoutContainer {
public:
    // The caption is shown as given, markup allowed.
    TextBox(orvek::gui::GUI& gui, const std::string& caption);
    ~TextBox() override;

    orvek::gui::Label* getLabel() const { return label; }
    orvek::gui::TextBox* getControl() const { return control; }

private:
    orvek::gui::Label* label;
    orvek::gui::TextBox* control;
};

} // namespace tarsune::client::gui::menu
