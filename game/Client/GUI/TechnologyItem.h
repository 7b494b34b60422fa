#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {
class Image;
class Label;
class Surface;
} // namespace orvek::gui

namespace tarsune::world {
class Technology;
}

namespace tarsune::client::gui {

class TechnologyItemConnector;

// A node of the research tree: a skinned box with the technology's icon and
// caption, a thin gradient bar, and at its right end the icons of what the
// technology opens, each with its own hint. The style, the research state of
// the technology, colours the box, the bar and a glow, and recolours the
// connectors that end at the node.
class TechnologyItem : public orvek::gui::ContentContainer {
public:
    static constexpr unsigned int STYLE_NOT_RESEARCHABLE = 0;
    static constexpr unsigned int STYLE_RESEARCHABLE = 1;
    static constexpr unsigned int STYLE_RESEARCHING = 2;
    static constexpr unsigned int STYLE_RESEARCHED = 3;

    // The three texts are markup: the caption, the technology's icon
    // element, and the options' icon elements each preceded by its hint.
    TechnologyItem(orvek::gui::GUI& gui, const tarsune::world::Technology& technology, const std::string& caption,
                   const std::string& icon, const std::string& options);
    // Copies the widgets, the style and the technology; no connectors.
    TechnologyItem(const TechnologyItem& other);
    ~TechnologyItem() override;

    void applyAutoSize() override;
    orvek::gui::Component* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    // Passes wheel turns over the options label on to the node's receivers.
    void onMessage(const orvek::core::Message& message) override;

    // Gray, white, green, blue for the codes 0 to 3; a code past the table
    // reads as 0.
    static const orvek::core::Color& getColorFromStyle(unsigned int style);

    void setStyle(unsigned int value);
    unsigned int getStyle() const { return style; }
    const tarsune::world::Technology& getTechnology() const { return technology; }
    void setCenterCaption(const std::string& markup);
    void addConnector(TechnologyItemConnector* connector);

    const std::vector<TechnologyItemConnector*>& getConnectors() const { return connectors; }
    orvek::gui::Label* getIconLabel() const { return iconLabel; }
    orvek::gui::Label* getCaptionLabel() const { return captionLabel; }
    orvek::gui::Surface* getGlow() const { return glow; }
    orvek::gui::Image* getBar() const { return bar; }
    orvek::gui::Label* getOptionsLabel() const { return optionsLabel; }

private:
    // Shows the first count of the options on the options label.
    void showOptions(std::size_t count);

    orvek::gui::Label* iconLabel = nullptr;
    std::vector<TechnologyItemConnector*> connectors;
    orvek::gui::Label* captionLabel = nullptr;
    orvek::gui::Surface* glow = nullptr;
    orvek::gui::Image* bar = nullptr;
    orvek::gui::Label* optionsLabel = nullptr;
    // The options' markup, one piece per option (its hint and its icon),
    // and how many of them the options label shows.
    std::vector<std::string> optionPieces;
    std::size_t shownOptions = 0;
    unsigned int style = STYLE_NOT_RESEARCHABLE;
    const tarsune::world::Technology& technology;
};

} // namespace tarsune::client::gui
