/*
 * Asks the player one question at a time: the constructor builds the parts once and hides the
 * panel, show() fills and opens it, and onMessage() closes it and sends the answer. The tag and
 * the return panel of the latest show() are held until the next call, which replaces both.
 */
#include "game/Client/GUI/ConfirmationPanel.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/DialogParts.h"

namespace tarsune::client::gui {

ConfirmationPanel::ConfirmationPanel(orvek::gui::GUI& gui)
    : orvek::gui::Panel(gui, orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(DialogParts::WIDTH, DialogParts::HEIGHT),
                        "",
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      returnPanel(nullptr) {
    messageLabel = DialogParts::addMessage(*this);
    buttonBar = DialogParts::addButtonBar(*this);
    okButton = DialogParts::addButton(*this, *buttonBar, "GUI/OK", true);
    cancelButton = DialogParts::addButton(*this, *buttonBar, "GUI/Cancel", false);
    DialogParts::hide(*this);
    setModal(true);
}

ConfirmationPanel::~ConfirmationPanel() = default;

void ConfirmationPanel::show(const std::string& tag, const std::string& title, const std::string& message,
                             orvek::gui::Panel* panel) {
    this->tag = tag;
    getTitle()->setCaption(orvek::video::Text(title), true);
    messageLabel->setCaption(orvek::video::Text(message), true);
    DialogParts::fitMessage(*this, *messageLabel);
    returnPanel = panel;
    setVisible(true, true);
}

void ConfirmationPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (!(message == orvek::gui::MessageType::ACTIVATED)) {
        return;
    }
    // The sender tells the two answers apart; an activation from anything but the two buttons
    // leaves the dialog open.
    const bool ok = message.getSender() == okButton;
    if (!ok && message.getSender() != cancelButton) {
        return;
    }
    setVisible(false, true);
    // The return panel is shown before the answer goes out, so a receiver that opens a further
    // panel in reply does so on top of a finished change.
    if (returnPanel != nullptr) {
        returnPanel->setVisible(true, true);
    }
    // Receivers get the address of the member, so the text behind it changes with the next show().
    sendMessage(ok ? orvek::gui::MessageType::VALUE_CHANGED : orvek::gui::MessageType::ACTIVATED, &tag);
}

} // namespace tarsune::client::gui
