#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Component;
class Field;
class GUI;
class Image;
class Label;
class LayoutContainer;
} // namespace orvek::gui

namespace orvek::video {
class Text;
} // namespace orvek::video

namespace tarsune::client::gui::world {

// The frame of the strategic panels (research, diplomacy, economy,
// military): left the advisor's picture over the advice, the panel's own
// content beside that column, and along the bottom a bar of buttons that
// ends in Close, which hides the panel. A panel builds the column, then its
// content, then the bar, in that order.
class AdvisorPanel : public orvek::gui::Panel {
public:
    ~AdvisorPanel() override;

    // Handles Close; a panel passes its other messages on after this.
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::LayoutContainer* getAdvisorContainer() const { return advisorContainer; }
    orvek::gui::Image* getAdvisorImage() const { return advisorImage; }
    orvek::gui::Label* getAdviceLabel() const { return adviceLabel; }
    orvek::gui::LayoutContainer* getButtonBar() const { return buttonBar; }
    orvek::gui::Button* getCloseButton() const { return closeButton; }

protected:
    AdvisorPanel(orvek::gui::GUI& gui, const orvek::core::Vector& dimension, const std::string& title);

    // The column as high as the content above the bar: the picture of the
    // texture (a missing one is warned of and leaves the column 128 wide)
    // and under it the advice, which leaves the reserved height free at the
    // column's foot for what the panel adds to the column itself.
    void createAdvisorColumn(const std::string& texture, const orvek::video::Text& advice, float reserved = 0.0f);
    // The room beside the column: the content's width less the column's
    // and a gap, and the column's height.
    orvek::core::Vector getRoomBesideAdvisor();
    // The bar: the buttons (or other components) in order, then Close with
    // the caption, pressed by Escape or Space.
    void createButtonBar(std::vector<std::unique_ptr<orvek::gui::Component>> buttons, const std::string& closeCaption);

private:
    orvek::gui::LayoutContainer* advisorContainer = nullptr;
    orvek::gui::Image* advisorImage = nullptr;
    orvek::gui::Field* advisorImageField = nullptr;
    orvek::gui::Field* adviceField = nullptr;
    orvek::gui::Label* adviceLabel = nullptr;
    orvek::gui::LayoutContainer* buttonBar = nullptr;
    orvek::gui::Button* closeButton = nullptr;
};

} // namespace tarsune::client::gui::world
