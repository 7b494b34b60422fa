/*
 * Shows a notice in place of a panel and undoes that on OK. While the notice is up it holds three
 * pieces of state: the panel to return to, the communicator to restore and a flag telling whether
 * to restore it. Each show starts by resetting them, and onMessage uses them up when OK is
 * activated or when the return panel appears by other means. Both showKeepingCommunicator
 * overloads that take a panel build on show and only add the saved communicator.
 */
#include "game/Client/GUI/MessagePanel.h"

#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Core/Color.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "engine/Video/UTF32String.h"
#include "game/Client/GUI/DialogParts.h"

namespace tarsune::client::gui {

MessagePanel::MessagePanel(orvek::gui::GUI& gui)
    : orvek::gui::Panel(gui, orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(DialogParts::WIDTH, DialogParts::HEIGHT),
                        "",
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      keptCommunicator(nullptr),
      keepingCommunicator(false) {
    messageLabel = DialogParts::addMessage(*this);
    buttonBar = DialogParts::addButtonBar(*this);
    okButton = DialogParts::addButton(*this, *buttonBar, "GUI/OK", true);
    // A notice has nothing to answer but OK: Space and Escape take it too, and
    // reach nothing behind it.
    okButton->addKey(orvek::input::Key::SPACE, std::vector<int>());
    okButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    DialogParts::hide(*this);
}

MessagePanel::~MessagePanel() = default;

void MessagePanel::show(const std::string& title, const std::string& message, orvek::gui::Panel* panel) {
    show(title, orvek::video::Text(message), panel);
}

void MessagePanel::show(const std::string& title, const orvek::video::Text& message, orvek::gui::Panel* panel) {
    orvek::core::logger.logInfo(title + ": " + message.toString());
    getTitle()->setCaption(orvek::video::Text(title), true);
    messageLabel->setCaption(message, true);
    DialogParts::fitMessage(*this, *messageLabel);
    // Must come before returnPanel takes the new panel: stopWatching finds the old panel through
    // returnPanel, and would otherwise leave this notice registered with it.
    stopWatching();
    returnPanel.from(panel);
    keptCommunicator = nullptr;
    keepingCommunicator = false;
    getGUI().setCommunicator(nullptr);
    if (panel != nullptr) {
        panel->setVisible(false, true);
        panel->addReceiver(this);
    }
    setVisible(true, true);
}

void MessagePanel::stopWatching() {
    if (orvek::gui::Panel* panel = returnPanel.get()) {
        panel->removeReceiver(this);
    }
}

orvek::video::Text MessagePanel::quote(const std::string& outside) {
    const orvek::video::UTF32String codes(outside);
    orvek::video::UTF32String shown("\"");
    std::size_t characters = 0;
    bool cut = false;
    // Copies character by character, skipping a space that follows another, so "a   b" becomes "a
    // b". Skipped spaces don't count towards the limit.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == ' ' && i > 0 && codes[i - 1] == ' ') {
            continue;
        }
        // Checked before a character is added, so a text of exactly QUOTE_MAX kept characters ends
        // in a plain quote mark, and only a further one brings the dots.
        if (characters == QUOTE_MAX) {
            cut = true;
            break;
        }
        shown += static_cast<unsigned int>(codes[i]);
        ++characters;
    }
    shown += std::string(cut ? "...\"" : "\"");
    orvek::video::StringStyle style;
    style.setColor(orvek::core::Color::LIGHTGRAY);
    orvek::video::String string(shown, style);
    string.setPlain(true);
    return orvek::video::Text(string);
}

void MessagePanel::showKeepingCommunicator(const std::string& title, const std::string& message,
                                           orvek::gui::Panel* panel) {
    showKeepingCommunicator(title, orvek::video::Text(message), panel);
}

void MessagePanel::showKeepingCommunicator(const std::string& title, const orvek::video::Text& message,
                                           orvek::gui::Panel* panel) {
    // Read before show, which sets the communicator to null; the two fields are set after it,
    // because show clears them as well.
    orvek::gui::Component* communicator = getGUI().getCommunicator();
    show(title, message, panel);
    keptCommunicator = communicator;
    keepingCommunicator = true;
}

void MessagePanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    // The null test matters for a message without a sender, which would otherwise match a notice
    // that has no return panel.
    if (message.getSender() == returnPanel.get() && returnPanel.get() != nullptr) {
        if (message == orvek::gui::MessageType::SHOWN) {
            stopWatching();
            returnPanel.fromElsewhere();
        }
        return;
    }
    if (!(message == orvek::gui::MessageType::ACTIVATED) || message.getSender() != okButton) {
        return;
    }
    stopWatching();
    setVisible(false, true);
    returnPanel.showTarget();
    // Read before fromElsewhere below drops the return, since the last branch still needs the
    // panel to make it the communicator.
    orvek::gui::Panel* shown = returnPanel.target();
    // The panel comes back once: a second OK of this notice shows nothing.
    returnPanel.fromElsewhere();
    if (keepingCommunicator) {
        keepingCommunicator = false;
        // A communicator set while the notice was showing wins, and the kept one is then left out.
        if (getGUI().getCommunicator() == nullptr) {
            getGUI().setCommunicator(keptCommunicator);
        }
    } else if (shown != nullptr) {
        getGUI().setCommunicator(shown);
    }
}

} // namespace tarsune::client::gui
