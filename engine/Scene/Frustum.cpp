/*
 * Computes a camera's view volume by unprojecting the window's corners at depth 0 and depth 1. The
 * steps of extract run in a fixed order: the corners come first, since the centres, normals and
 * box are all derived from them. The lists stay empty until the first extract.
 */
#include "engine/Scene/Frustum.h"

#include <limits>

#include "engine/Scene/Camera.h"

namespace orvek::scene {

using orvek::core::Vector;

Frustum::Frustum() : boundingBox(Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
    centerPoints.reserve(6);
    cornerPoints.reserve(8);
    normals.reserve(6);
}

void Frustum::extract(Camera& camera) {
    setCornerPoints(camera);
    setCenterPoints();
    setNormals();
    setBoundingBox();
}

void Frustum::setCornerPoints(Camera& camera) {
    const Vector window = camera.getWindowDimension();
    const float w = window.getX();
    const float h = window.getY();
    cornerPoints.clear();
    for (float z : {0.0f, 1.0f}) {
        cornerPoints.push_back(camera.unproject(Vector(0.0f, 0.0f, z, 1.0f)));
        cornerPoints.push_back(camera.unproject(Vector(w, 0.0f, z, 1.0f)));
        cornerPoints.push_back(camera.unproject(Vector(w, h, z, 1.0f)));
        cornerPoints.push_back(camera.unproject(Vector(0.0f, h, z, 1.0f)));
    }
}

void Frustum::setCenterPoints() {
    const std::vector<Vector>& c = cornerPoints;
    centerPoints.clear();
    // Two diagonally opposite corners per face, whose midpoint is the face's centre: 0 and 7 are
    // the near top left and far bottom left, spanning the left face.
    for (auto [a, b] : {std::pair{0, 7}, {1, 6}, {2, 7}, {0, 5}, {0, 2}, {4, 6}}) {
        centerPoints.push_back((c[a] + c[b]) / 2.0f);
    }
}

void Frustum::setNormals() {
    const std::vector<Vector>& c = cornerPoints;
    auto normal = [](const Vector& a, const Vector& b) { return a.getCrossProduct(b).normalize(); };
    normals.clear();
    // The operand order makes the normals point outward; swapping two operands would turn one
    // inward. For the near face, right (2, 0, 0) x up (0, 2, 0) = (0, 0, 4), normalised to (0, 0,
    // 1), back towards a camera looking along -z.
    normals.push_back(normal(c[0] - c[3], c[7] - c[3]));
    normals.push_back(normal(c[5] - c[6], c[2] - c[6]));
    normals.push_back(normal(c[3] - c[2], c[6] - c[2]));
    normals.push_back(normal(c[1] - c[0], c[4] - c[0]));
    normals.push_back(normal(c[1] - c[0], c[0] - c[3]));
    normals.push_back(normal(c[5] - c[4], c[7] - c[4]));
}

void Frustum::setBoundingBox() {
    const float largest = std::numeric_limits<float>::max();
    // Starts inverted so that the corners alone decide the box; starting from a zero box would
    // keep the origin inside it.
    boundingBox = orvek::core::Box(Vector(largest, largest, largest, 1.0f), Vector(-largest, -largest, -largest, 1.0f));
    for (const Vector& corner : cornerPoints) {
        boundingBox.include(corner);
    }
}

} // namespace orvek::scene
