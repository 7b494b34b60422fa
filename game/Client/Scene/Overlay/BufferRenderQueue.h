#pragma once

#include "engine/Scene/Camera.h"
#include "engine/Scene/RenderQueue.h"

namespace orvek::video {
class Texture;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::overlay {

// Draws the flat overlay models into the screen-sized texture "Dynamic/Water",
// seen through the map camera with its frustum widened by OverlayView::ZOOM.
class BufferRenderQueue : public orvek::scene::RenderQueue {
public:
    explicit BufferRenderQueue(WorldScene& scene);

    void bind() override;
    void unbind() override;

private:
    orvek::scene::Camera::ClippingPlanes savedPlanes{};
    WorldScene& scene;
    orvek::video::Texture& target;
};

} // namespace tarsune::client::scene::overlay
