#pragma once

#include "engine/Core/Messenger.h"

namespace orvek::gui {

class Component;

// Keeps at most one member shown: a member shown with notification hides
// every other member with notification. Members are not owned.
class VisibilityGroup : public orvek::core::Messenger {
public:
    VisibilityGroup();
    ~VisibilityGroup() override;

    void add(Component* member);

    void onMessage(const orvek::core::Message& message) override;
};

} // namespace orvek::gui
