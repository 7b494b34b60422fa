/*
 * Sets default clipping planes and turns the current ones, scaled by the zoom, into an
 * orthographic matrix from the renderer.
 */
#include "engine/Scene/OrthographicCamera.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

OrthographicCamera::OrthographicCamera(Scene& scene) : Camera(scene) {
    setClippingPlanes(ClippingPlanes{-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f});
}

orvek::core::Matrix OrthographicCamera::buildProjectionMatrix() const {
    ClippingPlanes planes = getClippingPlanes();
    // The zoom is applied to a local copy, so repeated builds do not accumulate it.
    planes.applyZoom(getZoom());
    return getVideo().getRenderer()->getOrthographicProjection(planes.left, planes.right, planes.bottom, planes.top, planes.near,
                                              planes.far);
}

} // namespace orvek::scene
