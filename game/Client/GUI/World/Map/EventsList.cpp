#include "game/Client/GUI/World/Map/EventsList.h"

#include "engine/Core/Alignment.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/MinimapPanel.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/WorldHUD.h"

namespace tarsune::client::gui::world::map {

EventsList::EventsList(WorldHUD& hud, bool currentTurn) : orvek::gui::List(hud.getGUI()), hud(hud), currentTurn(currentTurn) {
    if (currentTurn) {
        setDimension(orvek::core::Vector(244.0f, 378.0f));
    }
}

EventsList::~EventsList() = default;

void EventsList::align() {
    if (!currentTurn) {
        return;
    }
    MapHUD* map = hud.getMapHUD();
    if (map == nullptr || map->getPlayersPanel() == nullptr || map->getTurnButton() == nullptr ||
        map->getMinimapPanel() == nullptr) {
        return;
    }
    PlayersPanel& players = *map->getPlayersPanel();
    float height = map->getDimension().getY() - 12.0f - map->getTurnButton()->getDimension().getY() -
                   map->getMinimapPanel()->getDimension().getY();
    if (players.isVisible()) {
        height -= players.getDimension().getY() + 6.0f;
    }
    setDimension(orvek::core::Vector(getDimension().getX(), height));
    orvek::gui::List::align(orvek::core::Alignment::TOP_RIGHT);
    if (players.isVisible()) {
        setPosition(orvek::core::Vector(getPosition().getX(),
                                        players.getPosition().getY() + players.getDimension().getY() + 6.0f));
    }
}

} // namespace tarsune::client::gui::world::map
