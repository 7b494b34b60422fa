#pragma once

#include "engine/GUI/Surface.h"

namespace orvek::gui {

class Container;

// A skinned surface that pulses over a container, 1000 ms from transparent to
// opaque and back, without end; it follows the container's size.
class Highlight : public Surface {
public:
    explicit Highlight(GUI& gui);
    ~Highlight() override;

    // Covers the whole container as its own child, drawn over its children.
    void attachTo(Container& container);
    void detach();
    bool isAttached() const;

    void update(unsigned int elapsed) override;
    void onMessage(const orvek::core::Message& message) override;
};

} // namespace orvek::gui
