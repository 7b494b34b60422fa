#pragma once

#include <string>

#include "engine/GUI/DropList.h"
#include "game/Client/GUI/LabeledComponent.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace tarsune::client::gui::menu {

// A row of the lobby's world parameters: a caption and a drop list.
class GameLobbyPanel::DropList : public LabeledComponent<orvek::gui::DropList> {
public:
    // The caption is shown as given, markup allowed.
    DropList(orvek::gui::GUI& gui, const std::string& caption);
    ~DropList() override;

    orvek::gui::DropList* getControl() const { return getComponent(); }
};

} // namespace tarsune::client::gui::menu
