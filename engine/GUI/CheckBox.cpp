/*
 * Toggles on the ACTIVATED message that the button base sends to itself, and shows the state by
 * hiding or showing the image.
 */
#include "engine/GUI/CheckBox.h"

#include "engine/Core/Message.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"

namespace orvek::gui {

namespace {

// A ticked box shows a check mark: a cross reads as "off".
const std::string CHECK_TEXTURE = "GUI/Check";
const orvek::core::Vector CHECK_BOX_DIMENSION(20.0f, 20.0f, 0.0f, 1.0f);

} // namespace

CheckBox::CheckBox(GUI& gui) : ImageButton(gui), checked(false) {
    ImageButton::setDimension(CHECK_BOX_DIMENSION);
    getImage()->setTexture(CHECK_TEXTURE);
    getImage()->setVisible(false, true);
    addReceiver(this);
}

CheckBox::~CheckBox() = default;

bool CheckBox::isChecked() const { return checked; }

void CheckBox::setChecked(bool value, bool notify) {
    // Stored before the message goes out, so a receiver of VALUE_CHANGED reads the new state.
    checked = value;
    getImage()->setVisible(value, true);
    if (notify) {
        sendMessage(MessageType::VALUE_CHANGED, nullptr);
    }
}

void CheckBox::onMessage(const orvek::core::Message& message) {
    if (!isEnabled()) {
        return;
    }
    if (message.getSender() == this && message == MessageType::ACTIVATED) {
        setChecked(!checked, true);
    }
    // Must be passed on: the base turns PRESSED and RELEASED into the ACTIVATED that comes back
    // here.
    Button::onMessage(message);
}

} // namespace orvek::gui
