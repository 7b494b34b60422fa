#pragma once

#include "engine/Core/Vector.h"

#include <iosfwd>
#include <string>

namespace orvek::core {

// An axis-aligned box between a minimum and a maximum corner. Nothing keeps the
// minimum below the maximum. Only x, y and z of the corners take part in the
// tests; intersects, getWidth2D and getHeight2D look at x and y only.
class Box {
public:
    Box(const Vector& minCorner, const Vector& maxCorner) : maxCorner(maxCorner), minCorner(minCorner) {}
    // Both corners start at (0, 0, 0, 1), then the text is read.
    Box(const std::string& text);

    // Reads "min; max": the text is split at "; " and the first two parts are
    // read into the minimum and the maximum corner with the vector text reader.
    Box& operator=(const std::string& text);

    Vector& getMinCorner() { return minCorner; }
    const Vector& getMinCorner() const { return minCorner; }
    Vector& getMaxCorner() { return maxCorner; }
    const Vector& getMaxCorner() const { return maxCorner; }
    void setMinCorner(const Vector& corner) { minCorner = corner; }
    void setMaxCorner(const Vector& corner) { maxCorner = corner; }

    // Points on the faces count as inside.
    bool contains(const Vector& point) const {
        return minCorner.getX() <= point.getX() && point.getX() <= maxCorner.getX() &&
               minCorner.getY() <= point.getY() && point.getY() <= maxCorner.getY() &&
               minCorner.getZ() <= point.getZ() && point.getZ() <= maxCorner.getZ();
    }
    // Overlap in x and y; touching edges count, z is not looked at.
    bool intersects(const Box& other) const {
        return maxCorner.getX() >= other.minCorner.getX() && minCorner.getX() <= other.maxCorner.getX() &&
               maxCorner.getY() >= other.minCorner.getY() && minCorner.getY() <= other.maxCorner.getY();
    }
    // Grows the box to contain the point.
    void include(const Vector& point) {
        minCorner.minComponents(point);
        maxCorner.maxComponents(point);
    }
    // The width is the extent along y and the height the extent along x.
    float getWidth2D() const { return maxCorner.getY() - minCorner.getY(); }
    float getHeight2D() const { return maxCorner.getX() - minCorner.getX(); }

    // Corner by corner; the corners keep this box's w.
    Box operator+(const Box& other) const { return Box(minCorner + other.minCorner, maxCorner + other.maxCorner); }
    Box operator-(const Box& other) const { return Box(minCorner - other.minCorner, maxCorner - other.maxCorner); }

private:
    Vector maxCorner;
    Vector minCorner;
};

// "min; max", each corner in the vector text form.
std::ostream& operator<<(std::ostream& stream, const Box& box);

} // namespace orvek::core
