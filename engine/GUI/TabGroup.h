#pragma once

#include "engine/Core/Messenger.h"

namespace orvek::gui {

class Component;

// Ties text boxes together: Tab in one moves input to the next in the order
// they were added, after the last back to the first. The members are the
// group's senders; the group owns none of them.
class TabGroup : public orvek::core::Messenger {
public:
    TabGroup() = default;

    // Appends the component; a second add of the same component changes nothing.
    void add(Component* component);

    void onMessage(const orvek::core::Message& message) override;
};

} // namespace orvek::gui
