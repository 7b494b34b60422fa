#pragma once

#include "engine/Core/Component.h"

namespace orvek::video {
class Video;
}

namespace tarsune::client::gui {

class RenderGate;

// Drives a 3D scene from inside the GUI tree (wrapped in a delegate): the
// scene is updated with the widgets and draws when the widgets reach it,
// starting on the window's framebuffer. A scene may bind a framebuffer of its
// own (a preview drawn into a texture) and change the drawing state; the
// widgets drawn after it get the window's own state back: its framebuffer,
// blending on, no depth test, every colour written and back faces culled.
// A render gate, when one is installed, may leave the scene's picture out of
// a frame; the window's state is given back all the same.
class SceneRunner : public orvek::core::Component {
public:
    // The scene is not owned and may be null (nothing is drawn); with
    // handlesInput the scene sees the input the delegate hands on, otherwise
    // it sees none.
    SceneRunner(orvek::core::Component* scene, orvek::video::Video& video, bool handlesInput);

    bool handle() override;
    void update(unsigned int elapsed) override;
    void render() override;

    // Not owned; null (the default) draws the scene in every frame.
    void setRenderGate(const RenderGate* value) { gate = value; }
    const RenderGate* getRenderGate() const { return gate; }

private:
    orvek::core::Component* scene;
    orvek::video::Video& video;
    bool handlesInput;
    const RenderGate* gate = nullptr;
};

} // namespace tarsune::client::gui
