#pragma once

#include <memory>

#include "engine/Core/StateMachine.h"
#include "engine/GUI/Button.h"

namespace tarsune::world {
class City;
class Player;
} // namespace tarsune::world

namespace tarsune::client::gui {
class Highlight;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The button that ends the turn. Before it does, it walks the player through
// what is still undecided: research to choose, a city with nothing to
// produce, idle units; its caption, hint and highlight always say what a
// press does. After the turn is ended it waits until the turn has been
// processed and the map has finished animating (the world scene's SETTLED).
class TurnButton : public orvek::gui::Button, public orvek::core::StateMachine {
public:
    struct State {
        enum TYPE : unsigned int { CHOOSE_PRODUCTION = 0, CHOOSE_RESEARCH = 1, END_TURN = 2, ORDER_UNITS = 3, WAITING = 4 };
    };

    explicit TurnButton(MapHUD& hud);
    ~TurnButton() override;

    // Decides state, caption, hint, enabled flag and highlight from the world.
    void refresh();
    // Sends READY to the server unless a turn is being processed.
    void endTurn();
    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    tarsune::world::City* getCityToProduceIn() const { return city; }
    tarsune::client::gui::Highlight& getHighlightMarker() const { return *marker; }

protected:
    // Space ends or advances the turn only while no window, menu or dialog is
    // open on the world screen.
    bool takesKeys() const override;

private:
    // Caption and hint of a language key (the hint's key is the key + "Hint").
    void show(const std::string& key, const std::string& caption);
    void enter(unsigned int state);
    bool isSpectating() const;

    tarsune::world::City* city = nullptr;
    MapHUD& hud;
    std::unique_ptr<tarsune::client::gui::Highlight> marker;
};

} // namespace tarsune::client::gui::world::map
