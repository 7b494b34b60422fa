#pragma once

#include <vector>

#include "engine/GUI/LayoutContainer.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui::menu {

// The lobby's player rows: one per possible non-native player, in the order
// the world announces them, each naming who fills the slot, the faction and
// the ready and latency marks. Changes go to the game server; the rows
// follow the world's player messages only.
class GameLobbyPanel::PlayersContainer : public orvek::gui::LayoutContainer {
public:
    explicit PlayersContainer(GameLobbyPanel& lobby);
    ~PlayersContainer() override;

    // The rows keep the places the flow gave them when they were added.
    void reposition() override;
    void onMessage(const orvek::core::Message& message) override;
    // Every row loses its player and refreshes.
    void reset();
    // Every row loses its player without looking at it: for a world whose
    // players go away unannounced.
    void clear();
    // True refreshes every row, false disables both lists of every row.
    void setEnabled(bool enabled);
    void refreshFactionDropLists();
    // Fills the rows from the world's non-native players in table order: for
    // a lobby that starts following a world it did not watch.
    void rebuild();

    GameLobbyPanel& getLobby() const { return lobby; }
    const std::vector<PlayerSlot*>& getSlots() const { return slots; }
    orvek::gui::Label* getNameLabel() const { return nameLabel; }
    orvek::gui::Label* getFactionLabel() const { return factionLabel; }

private:
    orvek::gui::Label* factionLabel;
    GameLobbyPanel& lobby;
    orvek::gui::Label* nameLabel;
    std::vector<PlayerSlot*> slots;
};

} // namespace tarsune::client::gui::menu
