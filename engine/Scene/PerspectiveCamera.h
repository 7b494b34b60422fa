#pragma once

#include "engine/Scene/Camera.h"

namespace orvek::scene {

// The standard frustum projection; the default planes (near 1, far 2, extents
// of 1 on the near plane) give a field of view of 90 degrees both ways.
class PerspectiveCamera : public Camera {
public:
    explicit PerspectiveCamera(Scene& scene);

    // The extents scaled by the zoom; near and far as they are.
    orvek::core::Matrix buildProjectionMatrix() const override;
};

} // namespace orvek::scene
