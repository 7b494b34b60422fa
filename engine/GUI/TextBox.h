#pragma once

#include <memory>
#include <string>

#include <boost/regex_fwd.hpp>

#include "engine/GUI/Field.h"

namespace orvek::video {
class Text;
}

namespace orvek::gui {

class Label;

// The one-line text input. A press starts input mode, in which the box takes
// every keyboard event offered to it: typed characters (through an optional
// transformation and match pattern), Backspace, Control+V paste; Enter,
// Escape or a left press anywhere end it. The text is trimmed and the replace
// pattern applied when input ends. The text is held as UTF-8; typed, pasted
// and set text alike keep only the printable characters up to U+017F, the
// ones the interface font draws. While in input mode it ends with the caret "|".
class TextBox : public Field {
public:
    using Transformation = int (*)(int);

    TextBox(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
            const std::string& text);
    ~TextBox() override;

    // The skin's "textBox.<xmlattr>.dimension"; throws when it is missing.
    static orvek::core::Vector getDefaultDimension();

    virtual void beginInput();
    virtual void endInput();
    // The text without the caret.
    virtual std::string getCaption() const;
    virtual bool isEnabled() const { return enabled; }
    virtual bool isInput() const { return input; }
    virtual bool isMasked() const { return masked; }
    void onMessage(const orvek::core::Message& message) override;
    virtual void refresh();
    // The caption's plain form, transformed; the match pattern is not applied.
    virtual void setCaption(const orvek::video::Text& caption);
    virtual void setEnabled(bool enabled);
    virtual void setMasked(bool masked);
    // An empty or invalid pattern switches the filter off.
    virtual void setMatchRegEx(const boost::regex& pattern);
    virtual void setReplaceRegEx(const boost::regex& pattern, const std::string& replacement);
    virtual void setTransformation(Transformation transformation);
    virtual bool handleInput();

    bool handle() override;
    void setDimension(const orvek::core::Vector& dimension) override;

    Label* getLabel() const { return label; }
    Label* getInfoLabel() const { return infoLabel; }
    void setInfoCaption(const orvek::video::Text& caption);
    void setInfoAlignment(unsigned int alignment);

private:
    struct Patterns;

    void createInfoLabel();
    void refreshInfoLabel();
    // Removes the last code point (the caret in input mode).
    void removeLastCharacter();
    // Applies the transformation to every code point; what is then no
    // printable character up to U+017F is left out.
    std::string transform(const std::string& text) const;

    std::string text;
    bool enabled = true;
    Label* infoLabel = nullptr;
    bool input = false;
    Label* label = nullptr;
    bool masked = false;
    std::unique_ptr<Patterns> patterns;
    Transformation transformation = nullptr;
};

} // namespace orvek::gui
