/*
 * Declares ray queries in two kinds: those that take or return a ray through parameters, and those
 * that use the stored ray and depend on an earlier setter call.
 */
#pragma once

#include <vector>

#include "engine/Core/Vector.h"

namespace orvek::scene {
class Component;
}

namespace tarsune::client::scene {

class WorldScene;

// Turns screen positions into rays of the map camera and meets them with
// horizontal planes, the grid plane, the ground and bounding spheres.
class IntersectionManager {
public:
    explicit IntersectionManager(WorldScene& scene);

    // Writes to the two output parameters and leaves the stored ray untouched.
    void getRayFromScreenPosition(const orvek::core::Vector& position, orvek::core::Vector& origin,
                                  orvek::core::Vector& direction) const;
    void setRayFromScreenPosition(const orvek::core::Vector& position);
    void setRayFromMousePosition();
    void setRayFromLineSegment(const orvek::core::Vector& a, const orvek::core::Vector& b);

    // Needs no stored ray, so it also serves rays that are built on the fly.
    static orvek::core::Vector getXYPlaneIntersection(float z, const orvek::core::Vector& origin,
                                                      const orvek::core::Vector& direction);
    orvek::core::Vector getXYPlaneIntersection(float z) const;
    orvek::core::Vector getGridIntersection(float offset) const;
    orvek::core::Vector getGroundIntersection(float offset) const;
    float getTransformationIntersection(orvek::scene::Component& component) const;
    std::vector<orvek::core::Vector> getFrustumWithXYPlaneIntersection(float z, float margin) const;

    const orvek::core::Vector& getOrigin() const { return origin; }
    const orvek::core::Vector& getDirection() const { return direction; }

private:
    // Runs from the ray's start to its second point and isn't normalized, so its length matters to
    // ray parameters.
    orvek::core::Vector direction;
    orvek::core::Vector origin;
    // Held by reference, so the scene must outlive this object.
    WorldScene& scene;
};

} // namespace tarsune::client::scene
