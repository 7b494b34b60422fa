#pragma once

#include <vector>

#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Image;
class Label;
} // namespace orvek::gui

namespace tarsune::world {
class Player;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The human players of a multiplayer game, one row per player ID below six:
// the faction icon (faded to a third until the player has ended the turn),
// the name in the faction colour and the latency with the last ping. Hidden
// in a game of one player; it follows the world's player messages and sends
// nothing.
class PlayersPanel : public orvek::gui::Panel {
public:
    static constexpr unsigned int ROWS = 6;

    // One player's row: faction icon, name, latency.
    class PlayerContainer : public orvek::gui::LayoutContainer {
    public:
        explicit PlayerContainer(PlayersPanel& panel);
        ~PlayerContainer() override;

        // Shows the player, or hides the row for a player without a faction
        // or not played by a person.
        void refresh(const tarsune::world::Player& player);

        orvek::gui::Image* getPingImage() const { return pingImage; }
        orvek::gui::Label* getNameLabel() const { return nameLabel; }
        orvek::gui::Image* getFactionImage() const { return factionImage; }

    private:
        orvek::gui::Image* pingImage = nullptr;
        orvek::gui::Label* nameLabel = nullptr;
        orvek::gui::Image* factionImage = nullptr;
    };

    explicit PlayersPanel(MapHUD& hud);
    ~PlayersPanel() override;

    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    const std::vector<PlayerContainer*>& getPlayerContainers() const { return playerContainers; }

private:
    // Every row from the world's player table.
    void refreshRows();

    MapHUD& hud;
    std::vector<PlayerContainer*> playerContainers;
};

} // namespace tarsune::client::gui::world::map
