#pragma once

#include <string>

namespace orvek::gui {
class Button;
class Component;
class Label;
class LayoutContainer;
class Panel;
}

namespace tarsune::client::gui {

// The parts that the confirmation and the message dialog share: a panel of
// 360 by 140 with a word-wrapped, centred message above a bar of buttons at
// its lower right; a message longer than that room makes the panel taller.
class DialogParts {
public:
    static constexpr float WIDTH = 360.0f;
    static constexpr float HEIGHT = 140.0f;

    // The text of the language key, as the component's language has it.
    static std::string text(const orvek::gui::Component& component, const std::string& key);
    // The message label, added to the panel's content first.
    static orvek::gui::Label* addMessage(orvek::gui::Panel& panel);
    // The button bar, added to the content after the label.
    static orvek::gui::LayoutContainer* addButtonBar(orvek::gui::Panel& panel);
    // A default-size button captioned with the language key's text, with the
    // panel as its receiver, added to the bar; Enter and keypad Enter press
    // it when withKeys is set.
    static orvek::gui::Button* addButton(orvek::gui::Panel& panel, orvek::gui::LayoutContainer& bar,
                                         const std::string& key, bool withKeys);
    // Sizes the panel to the message label's caption, wrapped to the label's
    // width: the panel's own height when the text fits in it, else taller by
    // what the text needs, so that every line stands above the buttons; then
    // centres the panel. Run after each new caption.
    static void fitMessage(orvek::gui::Panel& panel, orvek::gui::Label& label);
    // Stay-on-top, hidden without notification, blend factor 0.
    static void hide(orvek::gui::Panel& panel);
};

} // namespace tarsune::client::gui
