#pragma once

#include <vector>

#include "engine/GUI/Component.h"

namespace orvek::gui {

// An invisible pacer that makes its visible members pulse between half and
// full opacity, 1000 ms each way, while any of them is visible.
class Blink : public Component {
public:
    explicit Blink(GUI& gui);
    ~Blink() override;

    // Not owned; the member must outlive the blink or never be updated again.
    void add(Component& member);
    bool isBlinking() const { return blinking; }
    const std::vector<Component*>& getMembers() const { return members; }

    void update(unsigned int elapsed) override;

private:
    bool blinking;
    std::vector<Component*> members;
};

} // namespace orvek::gui
