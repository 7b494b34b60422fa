#pragma once

namespace tarsune::client::gui {

// Decides, frame by frame, whether a scene runner draws its scene. Whoever
// holds the picture back installs one on the runner and keeps it; the scene
// still updates, culls and answers the mouse as ever.
class RenderGate {
public:
    RenderGate() = default;
    RenderGate(const RenderGate&) = delete;
    RenderGate& operator=(const RenderGate&) = delete;
    virtual ~RenderGate() = default;

    // Whether the scene is drawn in the frame now being drawn.
    virtual bool isOpen() const = 0;
};

} // namespace tarsune::client::gui
