#pragma once

#include <string>

#include "engine/GUI/ContentContainer.h"

namespace orvek::video {
class Text;
}

namespace orvek::gui {

class Label;

// A content container with the skin's look "headline" that shows one caption,
// centred and cut to the width. Built with a zero dimension it follows its
// caption's size plus the skin's content margins.
class Headline : public ContentContainer {
public:
    Headline(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
             const orvek::video::Text& caption);
    Headline(const Headline& other);
    ~Headline() override;

    void applyAutoSize() override;
    Component* clone() const override;
    void setAutoSize(bool autoSize) override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void setMaxDimension(const orvek::core::Vector& dimension) override;
    void setMinDimension(const orvek::core::Vector& dimension) override;

    // Parses the markup of the caption.
    virtual void setCaption(const orvek::video::Text& caption);
    // A style tag such as "<style name='Monospace'/>".
    virtual void setStringStyle(const std::string& style);

    Label& getLabel() const { return *label; }

private:
    Label* label;
};

} // namespace orvek::gui
