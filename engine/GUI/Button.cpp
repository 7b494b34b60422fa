/*
 * Turns mouse and key input into a two-step press. The handler sends PRESSED or RELEASED with the
 * button as sender; being its own receiver, the button gets them back in onMessage, which changes
 * the look through setPressed and plays the sound. A release that counts then sends ACTIVATED.
 * Background, highlight and caption are children, kept here as plain pointers for direct access.
 * Sizes run both ways: setDimension hands the button's size down to the children, while
 * applyAutoSize derives it from the caption.
 */
#include "engine/GUI/Button.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Skin.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"

namespace orvek::gui {

namespace {

const std::string DIMENSION_KEY = "button.background.<xmlattr>.dimension";
const std::string MIN_DIMENSION_KEY = "button.background.<xmlattr>.minDimension";
const std::string MAX_DIMENSION_KEY = "button.background.<xmlattr>.maxDimension";
const std::string TEXTURE_KEY = "button.background.<xmlattr>.texture";
const std::string PRESSED_TEXTURE_KEY = "button.background.<xmlattr>.pressedTexture";
const std::string PRESSED_SOUND_KEY = "button.<xmlattr>.pressedSound";
const std::string PRESSED_SOUND_VARIATIONS_KEY = "button.<xmlattr>.pressedSoundVariations";
const std::string RELEASED_SOUND_KEY = "button.<xmlattr>.releasedSound";
const std::string RELEASED_SOUND_VARIATIONS_KEY = "button.<xmlattr>.releasedSoundVariations";

// Offset and inset belong together: the caption starts 2 in from the top left and is 4 smaller
// than the button, which leaves 2 on the right and bottom too. A button of 100 by 30 gets a
// caption of 96 by 26.
const orvek::core::Vector CAPTION_OFFSET(2.0f, 2.0f, 0.0f, 1.0f);
const orvek::core::Vector CAPTION_INSET(4.0f, 4.0f, 0.0f, 0.0f);
// The two shifts must cancel out, or the caption would drift a little with each click.
const orvek::core::Vector PRESS_SHIFT(1.0f, 1.0f, 0.0f, 1.0f);
const orvek::core::Vector RELEASE_SHIFT(-1.0f, -1.0f, 0.0f, 1.0f);

orvek::core::Vector readVector(const std::string& key) {
    return orvek::core::Vector(Skin::getActive().getValue<std::string>(key));
}

orvek::core::Vector readVector(const std::string& key, const std::string& fallback) {
    return orvek::core::Vector(Skin::getActive().getValue<std::string>(key, fallback));
}

orvek::core::Vector captionDimension(const orvek::core::Vector& dimension) {
    orvek::core::Vector result = dimension - CAPTION_INSET;
    result.setW(dimension.getW());
    return result;
}

} // namespace

// Registering as receiver comes first, so the button's own reaction is in place before outside
// receivers can be added. The plain pointers are taken before the owning pointers are moved into
// addChild, after which those would be empty.
Button::Button(GUI& gui)
    : Container(gui, orvek::core::Vector(), readVector(DIMENSION_KEY)),
      background(nullptr),
      clickable(true),
      enabled(true),
      highlight(nullptr),
      highlighted(false),
      caption(nullptr),
      pressed(false) {
    addReceiver(this);
    const orvek::core::Vector dimension = getStoredDimension();
    auto ownedBackground = getFactory().createSurface(orvek::core::Vector(), dimension, "button.background");
    background = ownedBackground.get();
    background->setInteractive(false);
    addChild(std::move(ownedBackground));
    auto ownedHighlight = getFactory().createSurface(orvek::core::Vector(), dimension, "highlight");
    highlight = ownedHighlight.get();
    highlight->setInteractive(false);
    highlight->setVisible(false, true);
    addChild(std::move(ownedHighlight));
    auto ownedCaption = getFactory().createLabel(CAPTION_OFFSET, captionDimension(dimension), orvek::video::Text(""));
    caption = ownedCaption.get();
    caption->setWordCut(true);
    caption->setInteractive(false);
    caption->setAlignment(orvek::core::Alignment::CENTER);
    addChild(std::move(ownedCaption));
    setMinDimension(readVector(MIN_DIMENSION_KEY));
    setMaxDimension(readVector(MAX_DIMENSION_KEY, ""));
}

// The three pointers must lead to children of the copy, so the source's children are cloned and
// added here. A pressed source has its shifted caption and pressed texture cloned along with the
// flag, which keeps look and state in step.
Button::Button(const Button& other)
    : Container(other),
      background(nullptr),
      clickable(other.clickable),
      enabled(other.enabled),
      highlight(nullptr),
      highlighted(other.highlighted),
      caption(nullptr),
      pressed(other.pressed) {
    addReceiver(this);
    background = static_cast<Surface*>(other.background->clone());
    Container::addChild(background);
    highlight = static_cast<Surface*>(other.highlight->clone());
    Container::addChild(highlight);
    caption = static_cast<Label*>(other.caption->clone());
    Container::addChild(caption);
}

Button::~Button() = default;

Component* Button::clone() const { return new Button(*this); }

orvek::core::Vector Button::getDefaultDimension() {
    const std::string dimension = Skin::getActive().getValue<std::string>(DIMENSION_KEY, "");
    if (dimension.empty()) {
        return readVector(MIN_DIMENSION_KEY);
    }
    return orvek::core::Vector(dimension);
}

void Button::addKey(int key, int modifier) { addKey(key, std::vector<int>{modifier}); }

void Button::addKey(int key, const std::vector<int>& modifiers) { keys.emplace_back(key, modifiers); }

void Button::clearKeys() { keys.clear(); }

Surface* Button::getBackground() { return background; }

orvek::video::Text Button::getCaption() const { return caption->getCaption().getLine(0); }

bool Button::isEnabled() const { return enabled; }

bool Button::isPressed() const { return pressed; }

void Button::setCaption(const orvek::video::Text& text) {
    caption->setCaption(text, true);
    // Marks the size as stale instead of computing it; the next getDimension fits an auto-sized
    // button once, however many caption or style changes came before.
    setModified(true);
}

void Button::addStringStyle(const orvek::video::StringStyle& style) {
    caption->addStringStyle(style);
    setModified(true);
}

void Button::addStringStyle(const std::string& tag) {
    caption->addStringStyle(tag);
    setModified(true);
}

void Button::setStringStyle(const orvek::video::StringStyle& style) {
    caption->setStringStyle(style);
    setModified(true);
}

void Button::setStringStyle(const std::string& tag) {
    caption->setStringStyle(tag);
    setModified(true);
}

void Button::addIconStyle(const orvek::video::IconStyle& style) {
    caption->addIconStyle(style);
    setModified(true);
}

void Button::setIconStyle(const orvek::video::IconStyle& style) {
    caption->setIconStyle(style);
    setModified(true);
}

void Button::setClickable(bool value) { clickable = value; }

void Button::setEnabled(bool value) {
    // Items with a colour of their own keep it.
    caption->setStateColor(value ? orvek::core::Color::NONE : Skin::getDisabledColor());
    enabled = value;
    // Runs the hover logic again with the unchanged state, because whether the highlight may show
    // depends on the enabled flag just stored. This also repeats the hover message.
    setHovered(isHovered());
}

// The colour goes back to plain alpha first, since hovering may have left it at 2.0. The final
// setHovered then settles the highlight for the current pointer and enabled state, so a button
// that loses its highlight under the pointer still shows the hover look.
void Button::setHighlighted(bool value) {
    highlighted = value;
    highlight->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f));
    highlight->setVisible(value, true);
    setHovered(isHovered());
}

void Button::setHovered(bool hovered) {
    if (!enabled) {
        highlight->setVisible(false, true);
    } else if (highlighted) {
        // Hovering a highlighted button changes the alpha from 1.0 to 2.0, which keeps hover
        // visible on top of the highlight.
        highlight->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, hovered ? 2.0f : 1.0f));
    } else {
        highlight->setVisible(hovered, true);
    }
    Component::setHovered(hovered);
}

// Texture and caption change only when the state really flips, so repeated calls with the same
// value do not shift the caption twice: from (2, 2) a press moves it to (3, 3) and the release
// back to (2, 2). A disabled button keeps the state it has.
void Button::setPressed(bool value, bool fire) {
    if (!enabled) {
        return;
    }
    const bool wasPressed = pressed;
    if (value && !wasPressed) {
        background->setTexture(Skin::getActive().getValue<std::string>(PRESSED_TEXTURE_KEY));
        caption->move(PRESS_SHIFT);
    } else if (!value && wasPressed) {
        background->setTexture(Skin::getActive().getValue<std::string>(TEXTURE_KEY));
        caption->move(RELEASE_SHIFT);
    }
    // Stored before ACTIVATED goes out, so a receiver that asks isPressed sees the button raised.
    pressed = value;
    if (!value && wasPressed && clickable && fire) {
        sendMessage(MessageType::ACTIVATED, nullptr);
    }
}

void Button::setDimension(const orvek::core::Vector& dimension) {
    Component::setDimension(dimension);
    // Read back because the base class clamps negative sizes to 0. Using getDimension instead
    // would run a pending auto size in the middle of this resize.
    const orvek::core::Vector stored = getStoredDimension();
    background->setDimension(stored);
    highlight->setDimension(stored);
    caption->setDimension(captionDimension(stored));
}

void Button::setAutoSize(bool autoSize) {
    caption->setAutoSize(autoSize);
    Component::setAutoSize(autoSize);
}

// Works in two steps. The caption's size plus the inset becomes the raw size, then the base class
// applies the minimum and maximum and calls the virtual setDimension, which resizes the children.
// A caption of 60 by 16 gives 64 by 20; with a minimum width of 80 the button becomes 80 by 20 and
// the caption 76 by 16.
void Button::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    orvek::core::Vector dimension = caption->getDimension() + CAPTION_INSET;
    dimension.setW(1.0f);
    Component::setDimension(dimension);
    Component::applyAutoSize();
}

bool Button::handle() {
    orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
    // Shortcut keys are looked at before the mouse, and the first key in the list that matches
    // ends the search. They send the same messages as the mouse, so both take the same path
    // through onMessage.
    if (enabled && takesKeys()) {
        for (const auto& [key, modifiers] : keys) {
            if (keyboard.isKeysPress(key, modifiers)) {
                sendMessage(MessageType::PRESSED, nullptr);
                return true;
            }
            if (keyboard.isKeyRelease(key)) {
                sendMessage(MessageType::RELEASED, nullptr);
                return true;
            }
        }
    }
    if (Component::handle()) {
        return true;
    }
    // Getting this far means no mouse event hit the button. If the left button is let go
    // elsewhere, the press is cancelled: the button comes up with fire off and sends no ACTIVATED.
    if (pressed) {
        unfocus();
        if (clickable && getInput().getMouse()->isButtonRelease(0)) {
            setPressed(false, false);
        }
    }
    return false;
}

void Button::onMessage(const orvek::core::Message& message) {
    if (!enabled || message.getSender() != this) {
        return;
    }
    const Skin& skin = Skin::getActive();
    // A second PRESSED while the button is down, say from a key during a mouse press, is dropped
    // and plays no second sound.
    if (!pressed && message == MessageType::PRESSED) {
        setPressed(true, true);
        bringToFront();
        play(skin.getValue<std::string>(PRESSED_SOUND_KEY, ""),
             skin.getValue<unsigned int>(PRESSED_SOUND_VARIATIONS_KEY, 1u));
    } else if (message == MessageType::RELEASED && clickable && pressed) {
        // ACTIVATED is sent from inside this call, before the release sound is started.
        setPressed(false, true);
        play(skin.getValue<std::string>(RELEASED_SOUND_KEY, ""),
             skin.getValue<unsigned int>(RELEASED_SOUND_VARIATIONS_KEY, 1u));
    }
}

} // namespace orvek::gui
