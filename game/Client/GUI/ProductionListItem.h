#pragma once

#include <string>

#include "engine/GUI/AbstractListItem.h"

namespace orvek::gui {
class Image;
class ImageButton;
class Label;
}

namespace tarsune::client::gui {

// A row of something a city can produce: a 32 x 32 main icon, up to three
// small icons (two stacked right of it, one badge over its top-left
// quarter), a caption in markup and at the right edge either a label or a
// small purchase button. The row sends no command itself: panels listen to
// the purchase button; the row passes the button's hover and the mouse wheel
// on to its list, so the list knows the row and scrolls over the button.
class ProductionListItem : public orvek::gui::AbstractListItem {
public:
    ProductionListItem(orvek::gui::GUI& gui, const std::string& name, const std::string& caption,
                       const std::string& iconTexture1, const std::string& iconTexture2,
                       const std::string& iconTexture3, const std::string& iconTexture4);
    ProductionListItem(const ProductionListItem& other);
    ~ProductionListItem() override;

    void applyAutoSize() override;
    ProductionListItem* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void onMessage(const orvek::core::Message& message) override;

    // One-shot: a second call changes nothing.
    void addRightLabel(const std::string& markup);
    // The buy button with its price; a reason (why it cannot be bought now)
    // follows the price on the hint, or stands alone when nothing is left to
    // pay.
    void addPurchaseButton(unsigned int cost, bool enabled, const std::string& reason = std::string());

    orvek::gui::Image* getIcon1() const { return icon1; }
    orvek::gui::Image* getIcon2() const { return icon2; }
    orvek::gui::Image* getIcon3() const { return icon3; }
    orvek::gui::Image* getIcon4() const { return icon4; }
    orvek::gui::Label* getCenterLabel() const { return centerLabel; }
    orvek::gui::ImageButton* getPurchaseButton() const { return purchaseButton; }
    orvek::gui::Label* getRightLabel() const { return rightLabel; }

private:
    orvek::gui::Image* addIcon(const orvek::core::Vector& position, const orvek::core::Vector& size,
                               const std::string& texture);

    orvek::gui::Image* icon1 = nullptr;
    orvek::gui::Image* icon2 = nullptr;
    orvek::gui::Image* icon3 = nullptr;
    orvek::gui::Image* icon4 = nullptr;
    orvek::gui::Label* centerLabel = nullptr;
    orvek::gui::ImageButton* purchaseButton = nullptr;
    orvek::gui::Label* rightLabel = nullptr;
};

} // namespace tarsune::client::gui
