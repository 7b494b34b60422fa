#pragma once

#include "engine/GUI/ImageButton.h"

namespace tarsune::client::gui::world::map {

class MapHUD;

// The small button right of the turn button (Control+Space) that ends the
// turn at once, whatever is still undecided. It is never hidden; the turn
// button disables it from the end of a turn until the next one starts.
class ForceEndTurnButton : public orvek::gui::ImageButton {
public:
    explicit ForceEndTurnButton(MapHUD& hud);
    ~ForceEndTurnButton() override;

    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }

protected:
    // Control+Space, as Space, only while no window, menu or dialog is open.
    bool takesKeys() const override;

private:
    MapHUD& hud;
};

} // namespace tarsune::client::gui::world::map
