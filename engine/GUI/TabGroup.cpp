/*
 * Passes keyboard input around a ring of text boxes: add makes the group a receiver of the
 * component, and TAB_PRESSED from a member then ends input there and starts it in the following
 * one.
 */
#include "engine/GUI/TabGroup.h"

#include <algorithm>
#include <iterator>

#include "engine/Core/Message.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"

namespace orvek::gui {

void TabGroup::add(Component* component) {
    const auto& members = getSenders();
    if (component == nullptr || std::find(members.begin(), members.end(), component) != members.end()) {
        return;
    }
    component->addReceiver(this);
}

void TabGroup::onMessage(const orvek::core::Message& message) {
    Messenger::onMessage(message);
    if (message.getType() != MessageType::TAB_PRESSED) {
        return;
    }
    const auto& members = getSenders();
    const auto sender = std::find(members.begin(), members.end(), message.getSender());
    if (sender == members.end()) {
        return;
    }
    auto* box = dynamic_cast<TextBox*>(*sender);
    if (box == nullptr) {
        return;
    }
    box->endInput();
    auto next = std::next(sender);
    if (next == members.end()) {
        next = members.begin();
    }
    // A following member that is no text box is not skipped: input has ended and no box takes it
    // over. With a single member, next is that member again, so its input restarts.
    if (auto* nextBox = dynamic_cast<TextBox*>(*next)) {
        nextBox->beginInput();
    }
}

} // namespace orvek::gui
