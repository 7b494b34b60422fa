#pragma once

#include "engine/Scene/Camera.h"

namespace orvek::scene {

// The standard orthographic projection; the default planes span -1 to 1 on
// every axis.
class OrthographicCamera : public Camera {
public:
    explicit OrthographicCamera(Scene& scene);

    // The extents scaled by the zoom; near and far as they are.
    orvek::core::Matrix buildProjectionMatrix() const override;
};

} // namespace orvek::scene
