#include "engine/GUI/VisibilityGroup.h"

#include <vector>

#include "engine/Core/Message.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/MessageType.h"

namespace orvek::gui {

VisibilityGroup::VisibilityGroup() = default;

VisibilityGroup::~VisibilityGroup() = default;

void VisibilityGroup::add(Component* member) {
    if (member != nullptr) {
        member->addReceiver(this);
    }
}

void VisibilityGroup::onMessage(const orvek::core::Message& message) {
    if (message != MessageType::SHOWN) {
        return;
    }
    // Hiding sends HIDDEN back to the group, which leaves the list alone, but
    // a member's receivers may unlink members: walk a copy.
    const std::vector<orvek::core::Messenger*> members(getSenders().begin(), getSenders().end());
    for (orvek::core::Messenger* member : members) {
        if (member == message.getSender()) {
            continue;
        }
        auto* component = dynamic_cast<Component*>(member);
        if (component != nullptr) {
            component->setVisible(false, true);
        }
    }
}

} // namespace orvek::gui
