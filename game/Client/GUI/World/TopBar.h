#pragma once

#include <string>

#include "engine/GUI/ContentContainer.h"
#include "engine/GUI/LayoutContainer.h"

namespace orvek::gui {
class Button;
class Label;
}

namespace tarsune::client::gui::world {

class WorldHUD;

// The strip along the top of the world screen: the controlled player's
// stocks and conversions at the left, the technology under research in the
// middle, the faction, the date and the outcome with the menu button at the
// right. The stocks open the economy, research and military windows.
class TopBar : public orvek::gui::ContentContainer {
public:
    // The four stocks with their change per turn and the conversions.
    class ResourcesContainer : public orvek::gui::LayoutContainer {
    public:
        explicit ResourcesContainer(WorldHUD& hud);
        ~ResourcesContainer() override = default;

        void refresh();
        void refreshConversions();
        // A stock's caption: the icon, the whole stock (truncated) and, in
        // brackets, its signed change per turn rounded half away from zero.
        // The colour of the bar's negative figures and of a cap reached: a
        // light red that reads on the dark bar, where the text red is too dark.
        static inline const std::string NEGATIVE = "<style color='rgba(1 0.42 0.36 1)'/>";
        // The caption with the text red of its negative figures made NEGATIVE.
        static std::string readableOnBar(std::string caption);
        static std::string formatStockCaption(const std::string& icon, double stock, double perTurn);
        // The conversions' caption; empty when there are none and no cap.
        static std::string formatConversionsCaption(unsigned int count, unsigned int cap);
        void onMessage(const orvek::core::Message& message) override;

        orvek::gui::Label* getConversionsLabel() const { return conversionsLabel; }
        orvek::gui::Label* getCreditsLabel() const { return creditsLabel; }
        orvek::gui::Label* getFoodLabel() const { return foodLabel; }
        orvek::gui::Label* getMineralsLabel() const { return mineralsLabel; }
        orvek::gui::Label* getResearchLabel() const { return researchLabel; }

    private:
        orvek::gui::Label* conversionsLabel;
        orvek::gui::Label* creditsLabel;
        orvek::gui::Label* foodLabel;
        WorldHUD& hud;
        orvek::gui::Label* mineralsLabel;
        orvek::gui::Label* researchLabel;
    };

    explicit TopBar(WorldHUD& hud);
    ~TopBar() override = default;

    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

    // Top left, 2 beyond the screen's edges.
    void align();
    // The alignment of the component itself in its parent.
    using orvek::gui::Component::align;
    orvek::gui::Button* getMenuButton() const { return menuButton; }
    void refreshTurnLabel();
    void refreshResearchLabel();

    orvek::gui::Label* getResearchLabel() const { return researchLabel; }
    ResourcesContainer* getResourcesContainer() const { return resourcesContainer; }
    orvek::gui::LayoutContainer* getTurnContainer() const { return turnContainer; }
    orvek::gui::Label* getTurnLabel() const { return turnLabel; }

private:
    WorldHUD& hud;
    orvek::gui::Button* menuButton;
    orvek::gui::Label* researchLabel;
    ResourcesContainer* resourcesContainer;
    orvek::gui::LayoutContainer* turnContainer;
    orvek::gui::Label* turnLabel;
};

} // namespace tarsune::client::gui::world
