#pragma once

#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/Field.h"

namespace orvek::gui {
class Component;
class Image;
class Label;
}

namespace tarsune::client::gui {

// A whole number shown as a row of small icons with a caption. Several kinds
// of icon can share the row; when they do not fit the width, they overlap at a
// reduced spacing so the row fits. The caption follows the icons when it is
// aligned centre right.
class IconsContainer : public orvek::gui::Field {
public:
    struct IconSpec {
        orvek::core::Color color;
        // Its magnitude is the number of icons; negative ones are red.
        int count;
        std::string texture;
    };

    explicit IconsContainer(orvek::gui::GUI& gui);
    ~IconsContainer() override;

    void setDimension(const orvek::core::Vector& dimension) override;

    void refresh(double value, const std::vector<IconSpec>& specs, const std::string& caption);
    void refresh(double value, const std::string& texture, const std::string& caption);
    void refresh(double value);
    void addIcon(const orvek::core::Vector& position, const IconSpec& spec);

    double getIconOffset() const { return iconOffset; }
    // The spacing of count icons of that step in that width: the full step
    // unless they do not fit, then less, so that the last starts at
    // width - step.
    static double getIconOffset(unsigned int count, unsigned int step, unsigned int width);
    const std::vector<orvek::gui::Image*>& getIcons() const { return icons; }
    int getIconsMax() const { return iconsMax; }
    void setIconsMax(int maximum) { iconsMax = maximum; }
    orvek::gui::Label* getLabel() const { return label; }
    void setCaptionAlignment(unsigned int alignment);
    void setIconSize(const orvek::core::Vector& size) { iconSize = size; }
    void setFrom(orvek::gui::Component* component) { from = component; }
    orvek::gui::Component* getFrom() const { return from; }

private:
    std::string caption;
    orvek::gui::Component* from = nullptr;
    double iconOffset = 0.0;
    orvek::core::Vector iconSize{16.0f, 16.0f};
    int iconsMax = -1;
    std::vector<orvek::gui::Image*> icons;
    std::vector<IconSpec> iconSpecs;
    orvek::gui::Label* label = nullptr;
};

} // namespace tarsune::client::gui
