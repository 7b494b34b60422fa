#pragma once

#include <string>

#include "engine/Core/Matrix.h"
#include "engine/Scene/RenderQueue.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::overlay {

// Draws the ground copies that lay the overlay texture onto the terrain; the
// texture matrix holds the widened projection the overlay texture was drawn with.
class RenderQueue : public orvek::scene::RenderQueue {
public:
    RenderQueue(WorldScene& scene, unsigned int id, const std::string& materialName);

    void bind() override;
    void unbind() override;

private:
    orvek::core::Matrix savedTextureMatrix;
    WorldScene& scene;
};

} // namespace tarsune::client::scene::overlay
