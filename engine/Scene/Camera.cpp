/*
 * Keeps the view and projection matrices with their inverses and uses them for drawing and for
 * converting between scene and window. Changing the planes or the zoom only marks the projection
 * outdated, and its getters rebuild it on demand; the view follows refreshTransformation and is
 * not rebuilt by a getter. A moved camera must therefore be refreshed before enable, project or
 * unproject.
 */
#include "engine/Scene/Camera.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Core/Logger.h"
#include "engine/Video/Display.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

using orvek::core::Matrix;
using orvek::core::Vector;

// Works in place, so applying it twice multiplies the factors. Factor 0.5 turns left -1 and right
// 1 into -0.5 and 0.5, half the width.
void Camera::ClippingPlanes::applyZoom(float factor) {
    bottom *= factor;
    left *= factor;
    right *= factor;
    top *= factor;
}

Camera::Camera(Scene& scene)
    : Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      clippingPlanes{-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f},
      projectionMatrixOutdated(true),
      zoom(1.0f) {}

void Camera::refreshTransformation() {
    Component::refreshTransformation();
    refreshViewMatrix();
}

void Camera::setClippingPlanes(const ClippingPlanes& value) {
    clippingPlanes = value;
    projectionMatrixOutdated = true;
}

void Camera::setZoom(float value) {
    zoom = value;
    projectionMatrixOutdated = true;
}

const Matrix& Camera::getProjectionMatrix() {
    if (projectionMatrixOutdated) {
        refreshProjectionMatrix();
    }
    return projectionMatrix;
}

const Matrix& Camera::getInverseProjectionMatrix() {
    if (projectionMatrixOutdated) {
        refreshProjectionMatrix();
    }
    return inverseProjectionMatrix;
}

// Only the planes and the zoom mark the projection outdated. A derived class whose
// buildProjectionMatrix reads other values has to call this when they change.
void Camera::refreshProjectionMatrix() {
    projectionMatrix = buildProjectionMatrix();
    inverseProjectionMatrix = projectionMatrix.getInverse();
    projectionMatrixOutdated = false;
}

void Camera::refreshViewMatrix() {
    const Matrix& absolute = getTransformation();
    Vector eye = absolute.getColumn(3);
    Vector front = absolute.getColumn(0);
    Vector up = absolute.getColumn(2);
    eye.setW(1.0f);
    front.setW(1.0f);
    up.setW(1.0f);
    // The look-at takes a target point, not a direction, hence eye + front.
    viewMatrix = orvek::video::Renderer::getLookAtView(eye, eye + front, up);
    inverseViewMatrix = viewMatrix.getInverse();
}

void Camera::enable() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    renderer.setProjectionMatrix(getProjectionMatrix(), getInverseProjectionMatrix());
    renderer.setViewMatrix(viewMatrix, inverseViewMatrix);
    renderer.setModelMatrix(Matrix());
}

Vector Camera::getWindowDimension() const {
    const Vector& resolution = getVideo().getDisplay()->getResolution();
    return Vector(resolution.getX(), resolution.getY(), 0.0f, 1.0f);
}

Vector Camera::project(const Vector& point) {
    const Vector window = getWindowDimension();
    const float width = window.getX();
    const float height = window.getY();
    Vector q = (getProjectionMatrix() * viewMatrix) * point;
    q.homogenize();
    // In a window of 800 x 600, normalized (0.5, 0.5, 0) becomes x 600, y 600 - 450 = 150 and z
    // 0.5.
    return Vector((q.getX() + 1.0f) * 0.5f * width, height - (q.getY() + 1.0f) * 0.5f * height,
                  (q.getZ() + 1.0f) * 0.5f, 1.0f);
}

Vector Camera::unproject(const Vector& point) {
    const Vector window = getWindowDimension();
    Vector v = point;
    // Undoes the steps of project, with y flipped while still in pixels. The point's w is passed
    // on as it is and has to be 1.
    v.setY(window.getY() - v.getY());
    v.setX(v.getX() / window.getX());
    v.setY(v.getY() / window.getY());
    v.setX(2.0f * v.getX() - 1.0f);
    v.setY(2.0f * v.getY() - 1.0f);
    v.setZ(2.0f * v.getZ() - 1.0f);
    Vector r = (getProjectionMatrix() * viewMatrix).getInverse() * v;
    r.homogenize();
    return r;
}

void Camera::setAsListener() const {
    orvek::audio::Audio* audio = getAudio();
    if (audio == nullptr) {
        ORVEK_WARNING("The scene has no audio module; the camera cannot be the listener.");
        return;
    }
    // Nothing in this class repeats this when the camera moves; the caller has to.
    audio->getMixer()->setListenerPosition(getPosition());
    audio->getMixer()->setListenerOrientation(getFront(), getUp());
}

} // namespace orvek::scene
