/*
 * Builds the shared parts of the dialogs and fits a panel to its message. The functions keep no
 * state and work on the panel they are given. The room for the message is measured from the
 * panel's current content, so addMessage() and fitMessage() rely on a panel that is WIDTH by
 * HEIGHT at that moment.
 */
#include "game/Client/GUI/DialogParts.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Panel.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui {

using orvek::input::Key;

namespace {

using orvek::core::Vector;

// The message's room in a panel of the dialogs' own size: the content less
// the button bar and the gap above it.
float messageRoom(orvek::gui::Panel& panel) {
    // Of the 8, 4 belong to the bar, which addButtonBar() makes that much taller than a button,
    // and 4 are left for the gap. A content height of 110 with buttons of 24 would leave 110 - 32
    // = 78.
    return panel.getContent().getDimension().getY() - (orvek::gui::Button::getDefaultDimension().getY() + 8.0f);
}

} // namespace

std::string DialogParts::text(const orvek::gui::Component& component, const std::string& key) {
    return component.getCore()->getLanguageManager()->get(key);
}

orvek::gui::Label* DialogParts::addMessage(orvek::gui::Panel& panel) {
    orvek::gui::Label* label = panel.addChild(panel.getFactory().createLabel(orvek::video::Text("")));
    label->setAutoSize(false);
    label->setDimension(Vector(panel.getContent().getDimension().getX(), messageRoom(panel)));
    label->setAlignment(orvek::core::Alignment::CENTER);
    label->setWordWrap(true);
    return label;
}

orvek::gui::LayoutContainer* DialogParts::addButtonBar(orvek::gui::Panel& panel) {
    orvek::gui::GUIFactory& factory = panel.getFactory();
    orvek::gui::LayoutContainer* bar = panel.addChild(factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT)));
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    bar->setDimension(Vector(panel.getContent().getDimension().getX(), buttonHeight + 4.0f));
    return bar;
}

orvek::gui::Button* DialogParts::addButton(orvek::gui::Panel& panel, orvek::gui::LayoutContainer& bar,
                                           const std::string& key, bool withKeys) {
    orvek::gui::Button* button = bar.addChild(panel.getFactory().createButton());
    button->setCaption(orvek::video::Text(text(panel, key)));
    // This link brings the button's messages to the panel's onMessage().
    button->addReceiver(&panel);
    if (withKeys) {
        button->addKey(Key::ENTER, std::vector<int>());
        button->addKey(Key::KEYPAD_ENTER, std::vector<int>());
    }
    return button;
}

void DialogParts::fitMessage(orvek::gui::Panel& panel, orvek::gui::Label& label) {
    // Back to the base size first: after a long message the panel is still tall, and messageRoom()
    // would measure that larger content.
    panel.setDimension(Vector(WIDTH, HEIGHT));
    const float room = messageRoom(panel);
    // A copy is wrapped for measuring; the label keeps its caption and wraps it by itself.
    orvek::video::Text wrapped = label.getCaption();
    orvek::video::Video& video = panel.getVideo();
    wrapped.wrapLines(video, static_cast<unsigned int>(label.getDimension().getX()), 0);
    // With a room of 78, a wrapped text 95 high gives 17 extra, so the label becomes 95 and the
    // panel 157 high. A text 60 high gives -18, which is cut to 0 and leaves the panel at 140.
    const float extra = std::max(0.0f, std::ceil(static_cast<float>(wrapped.getHeight(video)) - room));
    label.setDimension(Vector(label.getDimension().getX(), room + extra));
    panel.setDimension(Vector(WIDTH, HEIGHT + extra));
    panel.center();
}

void DialogParts::hide(orvek::gui::Panel& panel) {
    panel.setStayOnTop(true);
    panel.setVisible(false, false);
    panel.setBlendFactor(0.0);
}

} // namespace tarsune::client::gui
