#pragma once

#include "engine/Core/Vector.h"
#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class DropList;
class Image;
}

namespace tarsune::world {
class Player;
}

namespace tarsune::client::gui::menu {

// One row of the lobby's players: who fills the slot (the player, an open
// or closed slot, a computer player of a difficulty), the faction, the ready
// mark and, in multiplayer, the latency mark.
class GameLobbyPanel::PlayerSlot : public orvek::gui::LayoutContainer {
public:
    static const orvek::core::Vector READY_BUTTON_DIMENSION;

    PlayerSlot(PlayersContainer& container, tarsune::world::World& world);
    ~PlayerSlot() override;

    void refresh();
    void refreshNameDropList();
    void addNameDropListOptions();
    void refreshFactionDropList();
    void refreshReadyImage();
    void refreshLatencyImage();

    tarsune::world::Player* getPlayer() const { return player; }
    void setPlayer(tarsune::world::Player* value) { player = value; }
    orvek::gui::DropList* getNameDropList() const { return nameDropList; }
    orvek::gui::DropList* getFactionDropList() const { return factionDropList; }
    orvek::gui::Image* getReadyImage() const { return readyImage; }
    orvek::gui::Image* getLatencyImage() const { return latencyImage; }

private:
    orvek::gui::DropList* factionDropList;
    tarsune::world::Player* player;
    PlayersContainer& container;
    orvek::gui::Image* latencyImage;
    orvek::gui::Image* readyImage;
    orvek::gui::DropList* nameDropList;
    tarsune::world::World& world;
};

} // namespace tarsune::client::gui::menu
