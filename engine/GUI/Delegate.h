#pragma once

#include "engine/GUI/Component.h"

namespace orvek::gui {

// Puts an engine component that is no widget (a 3D scene) into the widget
// tree: input, drawing and updates reach the wrapped component through it.
// The wrapped component is not owned. Each update sends ACTIVATED.
class Delegate : public Component {
public:
    Delegate(GUI& gui, orvek::core::Component& component);
    ~Delegate() override;

    bool handle() override;
    void render() override;
    void update(unsigned int elapsed) override;

    orvek::core::Component& getComponent() const { return component; }

private:
    orvek::core::Component& component;
};

} // namespace orvek::gui
