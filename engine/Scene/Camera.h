#pragma once

#include "engine/Scene/Component.h"

namespace orvek::scene {

// A scene component that turns its placement into a view matrix (looking along
// its front axis, its up axis up) and its clipping planes and zoom into a
// projection matrix, hands both to the renderer, converts between scene points
// and window pixels and can place the audio listener at itself. The projection
// is rebuilt lazily, the view with every refresh of the transformation.
class Camera : public Component {
public:
    // The extents of the projection; with a perspective camera left, right,
    // bottom and top are measured on the near plane.
    struct ClippingPlanes {
        float bottom;
        float far;
        float left;
        float near;
        float right;
        float top;

        // Scales the four extents; near and far stay.
        void applyZoom(float factor);
    };

    // At (0, 0, 0, 1) with the planes bottom -1, far 1, left -1, near -1,
    // right 1, top 1 and zoom 1.
    explicit Camera(Scene& scene);

    // The component's refresh, then the view matrix.
    void refreshTransformation() override;
    virtual orvek::core::Matrix buildProjectionMatrix() const = 0;

    const ClippingPlanes& getClippingPlanes() const { return clippingPlanes; }
    void setClippingPlanes(const ClippingPlanes& value);
    float getZoom() const { return zoom; }
    // Below 1 the view narrows (the scene looks larger).
    void setZoom(float value);

    const orvek::core::Matrix& getProjectionMatrix();
    const orvek::core::Matrix& getInverseProjectionMatrix();
    void refreshProjectionMatrix();
    const orvek::core::Matrix& getViewMatrix() const { return viewMatrix; }
    const orvek::core::Matrix& getInverseViewMatrix() const { return inverseViewMatrix; }
    void refreshViewMatrix();

    // Projection, view and an identity model matrix onto the renderer.
    void enable();
    // A scene point to window pixels: x from the left, y from the top, z from 0
    // on the near plane to 1 on the far plane. Points on the camera's plane
    // have no image; callers pass points in front of the camera.
    orvek::core::Vector project(const orvek::core::Vector& point);
    // The inverse of project: z 0 gives the near plane, 1 the far plane.
    orvek::core::Vector unproject(const orvek::core::Vector& point);
    // The mixer's listener at the camera's position with its front and up axes.
    // Does nothing, with a warning, when the scene has no audio.
    void setAsListener() const;
    // The width (x) and height (y) of the display's current resolution.
    orvek::core::Vector getWindowDimension() const;

private:
    ClippingPlanes clippingPlanes;
    orvek::core::Matrix inverseProjectionMatrix;
    orvek::core::Matrix inverseViewMatrix;
    orvek::core::Matrix projectionMatrix;
    bool projectionMatrixOutdated;
    orvek::core::Matrix viewMatrix;
    float zoom;
};

} // namespace orvek::scene
