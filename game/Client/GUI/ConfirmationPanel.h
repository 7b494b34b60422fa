#pragma once

#include <string>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Button;
class Label;
class LayoutContainer;
}

namespace tarsune::client::gui {

// The client's one modal question with OK and Cancel. The asking panel
// passes a tag of its own, becomes a receiver of the dialog and takes the
// answer whose data is its tag: MessageType::VALUE_CHANGED for OK (also
// Enter), MessageType::ACTIVATED for Cancel, the data pointing to the tag.
class ConfirmationPanel : public orvek::gui::Panel {
public:
    explicit ConfirmationPanel(orvek::gui::GUI& gui);
    ~ConfirmationPanel() override;

    // Title and message are display texts and may hold markup.
    void show(const std::string& tag, const std::string& title, const std::string& message, orvek::gui::Panel* panel);
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::Label* getMessageLabel() const { return messageLabel; }
    orvek::gui::Button* getOKButton() const { return okButton; }
    orvek::gui::Button* getCancelButton() const { return cancelButton; }
    const std::string& getTag() const { return tag; }

private:
    orvek::gui::LayoutContainer* buttonBar;
    orvek::gui::Button* cancelButton;
    orvek::gui::Label* messageLabel;
    orvek::gui::Button* okButton;
    std::string tag;
    orvek::gui::Panel* returnPanel;
};

} // namespace tarsune::client::gui
