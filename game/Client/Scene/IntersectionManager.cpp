/*
 * Builds rays by unprojecting screen points or joining two given points, then finds where they
 * meet horizontal planes, the ground's triangles or a bounding sphere. The setters store one ray
 * in origin and direction, which the non-static queries read, so a setter has to run before them.
 * The frustum query is the exception: it makes its own local rays and leaves the stored one alone.
 */
#include "game/Client/Scene/IntersectionManager.h"

#include "engine/Core/Math.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

IntersectionManager::IntersectionManager(WorldScene& scene)
    : direction(0.0f, 0.0f, 0.0f, 1.0f), origin(0.0f, 0.0f, 0.0f, 1.0f), scene(scene) {}

void IntersectionManager::getRayFromScreenPosition(const Vector& position, Vector& rayOrigin,
                                                   Vector& rayDirection) const {
    orvek::scene::PerspectiveCamera& camera = scene.getCamera();
    // Depth 0 unprojects to the near plane and depth 1 to the far plane. The direction is their
    // full difference, not a unit vector, so origin + direction * t is the near point at t = 0 and
    // the far point at t = 1.
    rayOrigin = camera.unproject(Vector(position.getX(), position.getY(), 0.0f, 1.0f));
    const Vector far = camera.unproject(Vector(position.getX(), position.getY(), 1.0f, 1.0f));
    rayDirection = far - rayOrigin;
    rayDirection.setW(1.0f);
}

void IntersectionManager::setRayFromScreenPosition(const Vector& position) {
    getRayFromScreenPosition(position, origin, direction);
}

void IntersectionManager::setRayFromMousePosition() {
    setRayFromScreenPosition(scene.getInput().getMouse()->getPosition());
}

void IntersectionManager::setRayFromLineSegment(const Vector& a, const Vector& b) {
    origin = a;
    direction = b - a;
    direction.setW(1.0f);
}

Vector IntersectionManager::getXYPlaneIntersection(float z, const Vector& rayOrigin, const Vector& rayDirection) {
    // A ray parallel to the plane would divide by zero below, so the origin's x and y are
    // projected straight onto the plane instead.
    if (rayDirection.getZ() == 0.0f) {
        return Vector(rayOrigin.getX(), rayOrigin.getY(), z, 1.0f);
    }
    // With an origin at z 100, a direction of z -50 and a plane at z 0, the factor is (0 - 100) /
    // -50 = 2. It isn't clamped, so a plane behind the origin still gives a point.
    Vector result = rayOrigin + rayDirection * ((z - rayOrigin.getZ()) / rayDirection.getZ());
    result.setW(1.0f);
    return result;
}

Vector IntersectionManager::getXYPlaneIntersection(float z) const {
    return getXYPlaneIntersection(z, origin, direction);
}

Vector IntersectionManager::getGridIntersection(float offset) const {
    return getXYPlaneIntersection(Topography::GRID_BASE + offset);
}

Vector IntersectionManager::getGroundIntersection(float offset) const {
    // The hit on the flat grid plane selects the cells to search and is also the result when no
    // triangle is hit.
    const Vector p = getGridIntersection(offset);
    const Topography& topography = scene.getTopography();
    const Vector c = Topography::getHeightfieldCoordinatesByPosition2D(p);
    const float cells = static_cast<float>(Topography::CELLS);
    // The plane and the corners are raised by the same offset, so the ray is tested against the
    // ground lifted as a whole.
    const Vector raise(0.0f, 0.0f, offset, 0.0f);
    auto corner = [&](float x, float y) {
        return topography.getClampedPositionByHeightfieldCoordinates(Vector(x, y, 0.0f, 1.0f)) + raise;
    };
    for (float y = c.getY() - cells; y < c.getY() + cells; y += 1.0f) {
        for (float x = c.getX() - cells; x < c.getX() + cells; x += 1.0f) {
            const Vector a = corner(x - 0.5f, y - 0.5f);
            const Vector b = corner(x + 0.5f, y - 0.5f);
            const Vector cc = corner(x - 0.5f, y + 0.5f);
            const Vector d = corner(x + 0.5f, y + 0.5f);
            // The two triangles share the diagonal from a to d and together cover the cell. A
            // result of -1 means a miss, and the first hit in row order ends the search.
            float t = orvek::core::Math::getRayTriangleIntersection(origin, direction, b, a, d);
            if (t == -1.0f) {
                t = orvek::core::Math::getRayTriangleIntersection(origin, direction, cc, d, a);
            }
            if (t != -1.0f) {
                Vector hit = origin + direction * t;
                hit.setW(1.0f);
                return hit;
            }
        }
    }
    return p;
}

float IntersectionManager::getTransformationIntersection(orvek::scene::Component& component) const {
    const orvek::core::Sphere& sphere = component.getBoundingSphere();
    // The sphere's centre is relative to the component, so its position is added; the radius is
    // taken as it is.
    return orvek::core::Math::getRaySphereIntersection(origin, direction, sphere.getCenter() + component.getPosition(),
                                                       sphere.getRadius());
}

std::vector<Vector> IntersectionManager::getFrustumWithXYPlaneIntersection(float z, float margin) const {
    const Vector window = scene.getCamera().getWindowDimension();
    const float w = window.getX();
    const float h = window.getY();
    const Vector corners[4] = {Vector(0.0f, 0.0f), Vector(w, 0.0f), Vector(w, h), Vector(0.0f, h)};
    // The margin widens the quad on the plane, in world units. Screen y grows downwards and world
    // y upwards, so the corner at (0, 0) moves by (-margin, +margin). Offsets and corners must
    // keep the same order.
    const Vector offsets[4] = {Vector(-margin, margin, 0.0f, 0.0f), Vector(margin, margin, 0.0f, 0.0f),
                               Vector(margin, -margin, 0.0f, 0.0f), Vector(-margin, -margin, 0.0f, 0.0f)};
    std::vector<Vector> result;
    for (int i = 0; i < 4; ++i) {
        Vector rayOrigin;
        Vector rayDirection;
        getRayFromScreenPosition(corners[i], rayOrigin, rayDirection);
        result.push_back(getXYPlaneIntersection(z, rayOrigin, rayDirection) + offsets[i]);
    }
    return result;
}

} // namespace tarsune::client::scene
