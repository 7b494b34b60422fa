/*
 * Sets default clipping planes and turns the current ones, scaled by the zoom, into a frustum
 * matrix from the renderer.
 */
#include "engine/Scene/PerspectiveCamera.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

PerspectiveCamera::PerspectiveCamera(Scene& scene) : Camera(scene) {
    // The second value is far and the fourth near, not left to right order.
    setClippingPlanes(ClippingPlanes{-1.0f, 2.0f, -1.0f, 1.0f, 1.0f, 1.0f});
}

orvek::core::Matrix PerspectiveCamera::buildProjectionMatrix() const {
    ClippingPlanes planes = getClippingPlanes();
    planes.applyZoom(getZoom());
    return getVideo().getRenderer()->getPerspectiveProjection(planes.left, planes.right, planes.bottom, planes.top, planes.near,
                                              planes.far);
}

} // namespace orvek::scene
