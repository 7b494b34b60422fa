#pragma once

#include <string>

#include "game/Client/GUI/World/Overlay.h"

namespace orvek::gui {
class ImageButton;
class Label;
}

namespace tarsune::client::gui::world {

// The box over a territory with what it yields and, on the city screen, the
// city's two territory actions: choosing the territory it acquires next, and
// taking over a territory from a neighbouring city of the same player. At
// most one of the box and the two buttons shows at a time.
class Overlay::YieldOverlay : public Overlay::OverlayEntity {
public:
    YieldOverlay(WorldHUD& hud, tarsune::world::Territory& territory);
    ~YieldOverlay() override = default;

    // Rebuilds for the city shown by the city screen, or for the map (none).
    void refresh(const tarsune::world::City* city);
    void refreshPosition() override;
    void onMessage(const orvek::core::Message& message) override;

    // The line of a production, research or credits factor: its signed
    // whole percentage (truncated), red below zero; nothing for 0 and 1.
    static std::string formatFactorLine(const std::string& icon, double factor);

    tarsune::world::Territory& getTerritory() const { return territory; }
    // What the overlay shows: the yields box or one of the two buttons;
    // null when it shows nothing.
    orvek::gui::Component* getShownPart() const;
    orvek::gui::ContentContainer* getYieldBox() const { return yieldBox; }
    orvek::gui::ImageButton* getAcquireButton() const { return acquireButton; }
    orvek::gui::ImageButton* getTransferButton() const { return transferButton; }
    orvek::gui::Label* getYieldLabel() const { return yieldLabel; }
    // The yields text and the buttons' hints as last written.
    const std::string& getYieldText() const { return yieldText; }
    const std::string& getButtonHint() const { return buttonHint; }

private:
    void refreshYields(const tarsune::world::City* city);
    void refreshAcquireButton(const tarsune::world::City& city);
    void refreshTransferButton(const tarsune::world::City& city);

    orvek::gui::ContentContainer* yieldBox;
    orvek::gui::ImageButton* acquireButton;
    orvek::gui::ImageButton* transferButton;
    orvek::gui::Label* yieldLabel;
    tarsune::world::Territory& territory;
    std::string yieldText;
    std::string buttonHint;
};

} // namespace tarsune::client::gui::world
