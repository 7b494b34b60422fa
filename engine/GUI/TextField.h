#pragma once

#include <cstddef>
#include <memory>

#include "engine/GUI/Container.h"

namespace orvek::core {
class Box;
}

namespace orvek::video {
class Text;
}

namespace orvek::gui {

class Field;
class Label;
class ScrollBar;

// A rich text of any length in a field: wrapped to the field's width, with a
// vertical scroll bar while the wrapped text is taller than the field; only
// the lines of the scrolled window are handed to the label. Display only.
class TextField : public Container {
public:
    TextField(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension);
    ~TextField() override;

    // The caption becomes a copy of the text, its markup read when parse is set.
    void set(const orvek::video::Text& text, bool parse);
    // Appends the text on a line of its own.
    void add(const orvek::video::Text& text, bool parse);
    // Appends the text on a line of its own and keeps the caption's last
    // `most` lines (0: all), but leaves the layout to the next refresh, so
    // that many lines in a row cost one layout.
    void append(const orvek::video::Text& text, std::size_t most);
    void clear();
    void setAlignment(unsigned int alignment);
    unsigned int getAlignment() const { return alignment; }

    void onMessage(const orvek::core::Message& message) override;
    virtual void setContentMargin(const orvek::core::Box& margin);
    virtual void setContentMargin(const orvek::core::Vector& margin);
    void setDimension(const orvek::core::Vector& dimension) override;

    const orvek::video::Text& getCaption() const { return *caption; }
    // The caption wrapped to the label's width.
    const orvek::video::Text& getText() const { return *text; }
    Field* getField() const { return field; }
    Label* getLabel() const { return label; }
    ScrollBar* getScrollBar() const { return scrollBar; }

    void refresh();
    void refreshLabelDimension();
    void refreshLabelCaption();

private:
    unsigned int alignment = 0;
    Field* field = nullptr;
    Label* label = nullptr;
    std::unique_ptr<orvek::video::Text> caption;
    ScrollBar* scrollBar = nullptr;
    std::unique_ptr<orvek::video::Text> text;
};

} // namespace orvek::gui
