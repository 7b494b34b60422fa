#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/GUI/Container.h"

namespace orvek::video {
class IconStyle;
class StringStyle;
class Text;
} // namespace orvek::video

namespace orvek::gui {

class Label;
class Surface;

// The push button: a skinned face, a hover highlight and a centred caption,
// pressed with the left mouse button or a shortcut key. It is the first
// receiver of its own messages: a press over it shows the pressed look, a
// release over it raises it again and sends ACTIVATED to its receivers. A
// button that is not clickable stays down once pressed.
class Button : public Container {
public:
    explicit Button(GUI& gui);
    Button(const Button& other);
    ~Button() override;

    Component* clone() const override;

    // The skin's default size, or its minimum size where none is given.
    static orvek::core::Vector getDefaultDimension();

    virtual void addKey(int key, int modifier);
    virtual void addKey(int key, const std::vector<int>& modifiers);
    void clearKeys();

    virtual Surface* getBackground();
    // The first line of the caption; throws on an empty caption.
    virtual orvek::video::Text getCaption() const;
    Label* getCaptionLabel() const { return caption; }
    Surface* getHighlight() const { return highlight; }
    virtual bool isEnabled() const;
    virtual bool isPressed() const;
    bool isClickable() const { return clickable; }
    bool isHighlighted() const { return highlighted; }
    const std::vector<std::pair<int, std::vector<int>>>& getKeys() const { return keys; }

    void onMessage(const orvek::core::Message& message) override;

    virtual void setCaption(const orvek::video::Text& text);
    virtual void setClickable(bool clickable);
    virtual void setEnabled(bool enabled);
    void setHighlighted(bool highlighted);
    // Press or release the button; only a release with fire activates it.
    virtual void setPressed(bool pressed, bool fire);

    void addStringStyle(const orvek::video::StringStyle& style);
    void addStringStyle(const std::string& tag);
    void setStringStyle(const orvek::video::StringStyle& style);
    void setStringStyle(const std::string& tag);
    void addIconStyle(const orvek::video::IconStyle& style);
    void setIconStyle(const orvek::video::IconStyle& style);

    bool handle() override;
    void applyAutoSize() override;
    void setAutoSize(bool autoSize) override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void setHovered(bool hovered) override;

protected:
    // Whether the shortcut keys press the button now; a button whose key
    // means something only while nothing covers it says no meanwhile.
    virtual bool takesKeys() const { return true; }

private:
    Surface* background;
    bool clickable;
    bool enabled;
    Surface* highlight;
    bool highlighted;
    std::vector<std::pair<int, std::vector<int>>> keys;
    Label* caption;
    bool pressed;
};

} // namespace orvek::gui
