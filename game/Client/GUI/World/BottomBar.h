#pragma once

#include <string>

#include "engine/GUI/ContentContainer.h"

namespace orvek::core {
class LanguageManager;
}

namespace orvek::gui {
class Button;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The strip along the bottom of the world screen with one button per
// strategic window (compendium, diplomacy, economy, military, research, unit
// workshop, events), each bound to its window and to a function key from F1
// to F7. The hints of the economy, military and research buttons tell the
// progress toward those victories when the game allows them.
class BottomBar : public orvek::gui::ContentContainer {
public:
    explicit BottomBar(WorldHUD& hud);
    ~BottomBar() override = default;

    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

    // Bottom left, 2 beyond the screen's edges.
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    orvek::gui::Button* getCompendiumButton() const { return compendiumButton; }
    orvek::gui::Button* getResearchButton() const { return researchButton; }
    // The enabled states and the hints for the controlled player.
    void refresh();
    // The block a victory adds to its button's hint: the progress as a whole
    // percentage rounded down, then what the victory asks.
    static std::string formatVictory(const orvek::core::LanguageManager& language, const std::string& progressKey,
                                     const std::string& descriptionKey, double progress);

    orvek::gui::Button* getDiplomacyButton() const { return diplomacyButton; }
    orvek::gui::Button* getEconomyButton() const { return economyButton; }
    orvek::gui::Button* getEventsButton() const { return eventsButton; }
    orvek::gui::Button* getMilitaryButton() const { return militaryButton; }
    orvek::gui::Button* getWorkshopButton() const { return workshopButton; }
    // The hints last written, by button: economy, military, research.
    const std::string& getEconomyHint() const { return economyHint; }
    const std::string& getMilitaryHint() const { return militaryHint; }
    const std::string& getResearchHint() const { return researchHint; }

private:
    orvek::gui::Button* compendiumButton;
    orvek::gui::Button* diplomacyButton;
    orvek::gui::Button* economyButton;
    orvek::gui::Button* eventsButton;
    WorldHUD& hud;
    orvek::gui::Button* militaryButton;
    orvek::gui::Button* researchButton;
    orvek::gui::Button* workshopButton;
    std::string economyHint;
    std::string militaryHint;
    std::string researchHint;
};

} // namespace tarsune::client::gui::world
