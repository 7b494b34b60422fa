#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cmath>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace orvek::core {

class Box;

// Four contiguous floats: a point or direction with a homogeneous w, a 2D
// position or size, a colour (r, g, b, a) or a hue-saturation-value triple.
// Arithmetic works on x, y and z; w is carried along (the two-operand operators
// keep the left operand's w, the compound operators leave it alone).
// Equality and the hash look at all four components, ordering at x, y, z only.
class Vector {
public:
    constexpr Vector(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 1.0f) : components{x, y, z, w} {}
    explicit Vector(const float* values) : components{values[0], values[1], values[2], values[3]} {}
    // Starts from (0, 0, 0, 1) and reads the text form.
    Vector(const std::string& text);
    // Reads the attributes x, y, z (default 0) and w (default 1); a missing or
    // unreadable attribute keeps its default.
    Vector(const boost::property_tree::ptree& element);

    constexpr Vector(const Vector& other) = default;
    Vector& operator=(const Vector& other) = default;
    // Reads up to four numbers separated by white space into x, y, z and w;
    // reading stops at the first missing number, the rest keep their values.
    Vector& operator=(const std::string& text);

    float getX() const { return components[0]; }
    float getY() const { return components[1]; }
    float getZ() const { return components[2]; }
    float getW() const { return components[3]; }
    void setX(float value) { components[0] = value; }
    void setY(float value) { components[1] = value; }
    void setZ(float value) { components[2] = value; }
    void setW(float value) { components[3] = value; }

    float& x() { return components[0]; }
    float& y() { return components[1]; }
    float& z() { return components[2]; }
    float& w() { return components[3]; }
    float& r() { return components[0]; }
    float& g() { return components[1]; }
    float& b() { return components[2]; }
    float& a() { return components[3]; }
    float& h() { return components[0]; }
    float& s() { return components[1]; }
    float& v() { return components[2]; }

    float operator[](int index) const { return components[index]; }
    float& operator[](int index) { return components[index]; }
    float getComponent(unsigned int index) const { return components[index]; }
    void setComponent(unsigned int index, float value) { components[index] = value; }
    const float* getComponents() const { return components; }

    Vector operator+(const Vector& o) const {
        return Vector(components[0] + o.components[0], components[1] + o.components[1],
                      components[2] + o.components[2], components[3]);
    }
    Vector operator-(const Vector& o) const {
        return Vector(components[0] - o.components[0], components[1] - o.components[1],
                      components[2] - o.components[2], components[3]);
    }
    Vector operator*(float f) const {
        return Vector(components[0] * f, components[1] * f, components[2] * f, components[3]);
    }
    Vector operator/(float f) const {
        const float reciprocal = 1.0f / f;
        return Vector(components[0] * reciprocal, components[1] * reciprocal, components[2] * reciprocal,
                      components[3]);
    }
    // The scalar product over x, y and z.
    float operator*(const Vector& o) const { return getScalarProduct(o); }

    Vector& operator+=(const Vector& o) {
        components[0] += o.components[0];
        components[1] += o.components[1];
        components[2] += o.components[2];
        return *this;
    }
    Vector& operator-=(const Vector& o) {
        components[0] -= o.components[0];
        components[1] -= o.components[1];
        components[2] -= o.components[2];
        return *this;
    }
    Vector& operator*=(float f) {
        components[0] *= f;
        components[1] *= f;
        components[2] *= f;
        return *this;
    }
    Vector& operator/=(float f) {
        const float reciprocal = 1.0f / f;
        components[0] *= reciprocal;
        components[1] *= reciprocal;
        components[2] *= reciprocal;
        return *this;
    }

    float getScalarProduct(const Vector& o) const {
        return components[0] * o.components[0] + components[1] * o.components[1] + components[2] * o.components[2];
    }
    // This vector crossed with o; the result's w is 1.
    Vector getCrossProduct(const Vector& o) const {
        return Vector(components[1] * o.components[2] - components[2] * o.components[1],
                      components[2] * o.components[0] - components[0] * o.components[2],
                      components[0] * o.components[1] - components[1] * o.components[0], 1.0f);
    }
    float getLength() const { return std::sqrt(getSquareLength()); }
    float getSquareLength() const {
        return components[0] * components[0] + components[1] * components[1] + components[2] * components[2];
    }

    bool operator==(const Vector& o) const {
        return components[0] == o.components[0] && components[1] == o.components[1] &&
               components[2] == o.components[2] && components[3] == o.components[3];
    }
    bool operator!=(const Vector& o) const { return !(*this == o); }
    // Orders by x, then y, then z; w takes no part.
    bool operator<(const Vector& o) const {
        for (int i = 0; i < 3; ++i) {
            if (components[i] != o.components[i]) {
                return components[i] < o.components[i];
            }
        }
        return false;
    }
    bool operator>(const Vector& o) const {
        for (int i = 0; i < 3; ++i) {
            if (components[i] != o.components[i]) {
                return components[i] > o.components[i];
            }
        }
        return false;
    }

    Vector& absoluteComponents() {
        for (int i = 0; i < 3; ++i) {
            components[i] = std::fabs(components[i]);
        }
        return *this;
    }
    Vector& ceilComponents() {
        for (int i = 0; i < 3; ++i) {
            components[i] = std::ceil(components[i]);
        }
        return *this;
    }
    Vector& floorComponents() {
        for (int i = 0; i < 3; ++i) {
            components[i] = std::floor(components[i]);
        }
        return *this;
    }
    // Halves round away from zero.
    Vector& roundComponents() {
        for (int i = 0; i < 3; ++i) {
            components[i] = std::round(components[i]);
        }
        return *this;
    }
    Vector& invert() {
        for (int i = 0; i < 3; ++i) {
            components[i] = -components[i];
        }
        return *this;
    }
    Vector& homogenize() {
        const float reciprocal = 1.0f / components[3];
        components[0] *= reciprocal;
        components[1] *= reciprocal;
        components[2] *= reciprocal;
        components[3] = 1.0f;
        return *this;
    }
    // A zero-length vector becomes (0, 0, 0, 1).
    Vector& normalize() {
        const float length = getLength();
        if (length > 0.0f) {
            const float reciprocal = 1.0f / length;
            components[0] *= reciprocal;
            components[1] *= reciprocal;
            components[2] *= reciprocal;
        } else {
            *this = Vector(0.0f, 0.0f, 0.0f, 1.0f);
        }
        return *this;
    }
    // Each of x, y and z becomes c + t * (o.c - c).
    Vector& linearInterpolateComponents(const Vector& o, float t) {
        for (int i = 0; i < 3; ++i) {
            components[i] = components[i] + t * (o.components[i] - components[i]);
        }
        return *this;
    }
    Vector& maxComponents(const Vector& o) {
        for (int i = 0; i < 3; ++i) {
            if (o.components[i] > components[i]) {
                components[i] = o.components[i];
            }
        }
        return *this;
    }
    Vector& minComponents(const Vector& o) {
        for (int i = 0; i < 3; ++i) {
            if (o.components[i] < components[i]) {
                components[i] = o.components[i];
            }
        }
        return *this;
    }
    // Shrinks x, y and z by one common factor so that every component that is
    // positive here and in the limit fits within the limit; never grows.
    Vector& scaleProportionally(const Vector& limit) {
        float factor = 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (components[i] > 0.0f && limit.components[i] > 0.0f) {
                const float ratio = limit.components[i] / components[i];
                if (ratio < factor) {
                    factor = ratio;
                }
            }
        }
        return *this *= factor;
    }
    // Raises x, y, z to at least the box's minimum corner, then lowers them to at
    // most its maximum corner.
    Vector& clampToBox(const Box& box);
    // Projects x and y onto the line of every edge (consecutive vertices, no
    // closing edge) the point lies to the left of, edge by edge in order.
    Vector& clampXYToPolygon(const std::vector<Vector>& polygon);

    // True unless the point (x, y) lies strictly left of an edge between two
    // consecutive vertices (clockwise polygons, x right and y up); true for
    // fewer than two vertices. There is no edge from the last vertex back to the first.
    bool isXYInsidePolygon(const std::vector<Vector>& polygon) const;

    // "x y z w", each number with six decimals and trailing zeros removed.
    std::string toString() const;

private:
    float components[4];
};

std::ostream& operator<<(std::ostream& stream, const Vector& vector);

// Boost's range hash over x, y, z and w.
std::size_t hash_value(const Vector& vector);

} // namespace orvek::core
