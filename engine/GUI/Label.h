#pragma once

#include <cstddef>

#include <string>

#include "engine/Core/Color.h"
#include "engine/GUI/Component.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

// One rich text inside the component's box, with a string and an icon style
// laid over every item, a 3x3 alignment and three ways of fitting the text:
// word wrap, word cut (the last line shortened to end in "...") and auto size
// (the box follows the text). Layout is lazy: setters mark the label modified
// and the shown text is rebuilt from the caption when the dimension is read.
class Label : public Component {
public:
    // Auto-sized at (0, 0) with word cut and an empty caption.
    explicit Label(GUI& gui);
    // A caption that is no valid markup is shown as it was written, up to this
    // many characters (a text of the data set holds a few hundred).
    static constexpr std::size_t PLAIN_CAPTION_MAX = 4096;
    // A dimension of exactly (0, 0, 0, 1) makes the label auto-sized with word cut.
    Label(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
          const orvek::video::Text& caption);
    Label(const Label& other);
    ~Label() override;

    bool handle() override;
    void render() override;
    void applyAutoSize() override;
    void applyModifications() override;
    Component* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;

    // With parse, the markup is read; markup that does not parse is shown as
    // written, with a warning. Text from outside goes in through
    // orvek::video::Text::fromPlainText.
    void setCaption(const orvek::video::Text& caption, bool parse);
    orvek::video::Text& getCaption() { return caption; }
    const orvek::video::Text& getCaption() const { return caption; }
    // The text as drawn: the caption or its wrapped and cut copy.
    const orvek::video::Text& getShownText() const { return *shownText; }

    void addStringStyle(const orvek::video::StringStyle& style);
    // A style tag such as "<style name='Monospace'/>"; a bad tag throws.
    void addStringStyle(const std::string& tag);
    void setStringStyle(const orvek::video::StringStyle& style);
    void setStringStyle(const std::string& tag);
    void addIconStyle(const orvek::video::IconStyle& style);
    void setIconStyle(const orvek::video::IconStyle& style);
    void addColor(const orvek::core::Color& color);
    // Replaces every item's style: inline styles of the markup no longer apply.
    void setColor(const orvek::core::Color& color);
    // The colour of a widget's state (enabled, disabled) for the items without
    // a colour of their own; inline colours and fonts stay, and the label's
    // style colour shows where the state colour is Color::NONE.
    void setStateColor(const orvek::core::Color& color);
    const orvek::core::Color& getStateColor() const { return stateColor; }
    const orvek::video::StringStyle& getStringStyle() const { return stringStyle; }
    const orvek::video::IconStyle& getIconStyle() const { return iconStyle; }
    // The label's string style with the program-wide default under it.
    orvek::video::StringStyle getEffectiveStringStyle() const;

    void setAlignment(unsigned int alignment) { this->alignment = alignment; }
    unsigned int getAlignment() const { return alignment; }
    void setWordWrap(bool wordWrap);
    bool isWordWrap() const { return wordWrap; }
    void setWordCut(bool wordCut);
    bool isWordCut() const { return wordCut; }

private:
    void applyWordWrap();
    void applyWordCut();
    // Makes the modified caption a fresh copy of the caption and shows it.
    void useModifiedCaption();
    // The caption again from its own styles, the state colour and the label's styles.
    void restyleCaption();

    unsigned int alignment;
    orvek::video::Text caption;
    orvek::video::IconStyle iconStyle;
    orvek::video::Text* shownText;
    orvek::video::StringStyle stringStyle;
    bool wordCut;
    bool wordWrap;
    orvek::video::Text modifiedCaption;
    // The caption with only the styles of its markup (and those the label
    // replaced), from which restyleCaption builds the caption.
    orvek::video::Text ownStyledCaption;
    orvek::core::Color stateColor;
};

} // namespace orvek::gui
