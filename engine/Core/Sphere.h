#pragma once

#include "engine/Core/Vector.h"

namespace orvek::core {

// A centre and a radius: the bounding volume of scene components.
class Sphere {
public:
    Sphere(const Vector& center, float radius) : center(center), radius(radius) {}

    const Vector& getCenter() const { return center; }
    float getRadius() const { return radius; }
    void setCenter(const Vector& value) { center = value; }
    void setRadius(float value) { radius = value; }

private:
    Vector center;
    float radius;
};

} // namespace orvek::core
