#pragma once

#include "engine/Core/Vector.h"

#include <boost/property_tree/ptree_fwd.hpp>

namespace orvek::core {

class Matrix;

// A rotation quaternion: vector part x, y, z and scalar part w. Rotations are
// expected to be of length 1; nothing normalises them.
class Quaternion {
public:
    constexpr Quaternion(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 1.0f) : components{x, y, z, w} {}
    // The rotation held in the upper-left 3x3 block of the matrix.
    Quaternion(const Matrix& matrix);
    // Reads the attributes x, y, z (default 0) and w (default 1); a missing or
    // unreadable attribute keeps its default.
    Quaternion(const boost::property_tree::ptree& element);

    float getX() const { return components[0]; }
    float getY() const { return components[1]; }
    float getZ() const { return components[2]; }
    float getW() const { return components[3]; }
    void setX(float value) { components[0] = value; }
    void setY(float value) { components[1] = value; }
    void setZ(float value) { components[2] = value; }
    void setW(float value) { components[3] = value; }

    float operator[](int index) const { return components[index]; }
    float& operator[](int index) { return components[index]; }

    // The vector rotated by this quaternion; its w is kept.
    Vector operator*(const Vector& vector) const {
        const Vector u(components[0], components[1], components[2]);
        const Vector c1 = u.getCrossProduct(vector);
        const Vector c2 = u.getCrossProduct(c1);
        return vector + c1 * (2.0f * components[3]) + c2 * 2.0f;
    }

private:
    float components[4];
};

} // namespace orvek::core
