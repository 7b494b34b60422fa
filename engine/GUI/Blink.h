#pragma once

#include <vector>

#include "engine/Core/Watcher.h"
#include "engine/GUI/Component.h"

namespace orvek::gui {

// An invisible pacer that makes its visible members pulse between half and
// full opacity, 1000 ms each way, while any of them is visible.
class Blink : public Component, public orvek::core::Watcher {
public:
    explicit Blink(GUI& gui);
    ~Blink() override;

    // Not owned; a member deleted first leaves the blink, a blink deleted
    // first leaves its members as they are.
    void add(Component& member);
    bool isBlinking() const { return blinking; }
    const std::vector<Component*>& getMembers() const { return members; }

    void update(unsigned int elapsed) override;
    void forgetWatched(const orvek::core::Watched& watched) override;

private:
    bool blinking;
    std::vector<Component*> members;
};

} // namespace orvek::gui
