#pragma once

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"

#include <cmath>
#include <vector>

namespace orvek::core {

// Stateless numeric helpers: angles, rounding, alignment offsets, curves,
// ray and plane geometry, transformation builders and byte-image filters.
// Angles are in degrees unless a name says radians.
class Math {
public:
    Math() = delete;

    static constexpr float PI = 3.1415927f;

    static float toRadians(float degrees) { return PI * 0.0055555557f * degrees; }
    static float toDegrees(float radians) { return radians * 180.0f / PI; }

    // Halves round away from zero.
    template <typename T>
    static T round(T value) {
        return value > 0 ? std::floor(value + T(0.5)) : std::ceil(value - T(0.5));
    }
    // The truncating quotient, plus one when the remainder is positive.
    static int ceil(int a, int b) { return a / b + (a % b > 0 ? 1 : 0); }
    static bool isPowerOfTwo(unsigned int n) { return n != 0 && (n & (n - 1)) == 0; }

    // Offsets of an extent of size inner placed in one of size outer by an
    // alignment code (see Alignment); codes above 8 give 0. Centred offsets are
    // rounded to whole numbers.
    static float alignX(float inner, float outer, unsigned int code);
    static float alignY(float inner, float outer, unsigned int code);
    static Vector align(const Vector& inner, const Vector& outer, unsigned int code);

    // The uniform Catmull-Rom curve from p1 (t = 0) to p2 (t = 1); the result's w is p0's.
    static Vector catmullRomInterpolation(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3,
                                          float t);
    // The point at the fraction t (clamped to 0..1) along a list of at least one
    // point; the end points serve as their own outer control points.
    static Vector catmullRomInterpolation(const std::vector<Vector>& points, float t);
    // Bilinear interpolation: a and b at fraction.y = 0, c and d at 1 (a and c at fraction.x = 0).
    template <typename T>
    static T rectangularLinearInterpolation(const Vector& fraction, const T& a, const T& b, const T& c, const T& d) {
        const float fx = fraction.getX();
        const float fy = fraction.getY();
        return (a * (1.0f - fx) + b * fx) * (1.0f - fy) + (c * (1.0f - fx) + d * fx) * fy;
    }

    // Barycentric coordinates of p in the triangle a, b, c, in x and y only.
    static void getBarycentricCoordinates(float& l1, float& l2, float& l3, const Vector& a, const Vector& b,
                                          const Vector& c, const Vector& p);
    // Signed: positive on the side the normal points to.
    static float getPointPlaneDistance(const Vector& p, const Vector& planePoint, const Vector& normal);
    // Distance from p to the half-line from origin along direction.
    static float getPointRayDistance(const Vector& p, const Vector& origin, const Vector& direction);
    // The ray parameter of the plane; negative when the plane lies behind the origin.
    static float getRayPlaneIntersection(const Vector& origin, const Vector& direction, const Vector& planePoint,
                                         const Vector& normal);
    static Vector getRayPlaneIntersectionPoint(const Vector& origin, const Vector& direction,
                                               const Vector& planePoint, const Vector& normal);
    // The ray parameter of the nearest hit at or in front of the origin, or -1.
    static float getRaySphereIntersection(const Vector& origin, const Vector& direction, const Vector& center,
                                          float radius);
    // The ray parameter of a hit on either face of the triangle (edges count,
    // the origin itself does not), or -1.
    static float getRayTriangleIntersection(const Vector& origin, const Vector& direction, const Vector& a,
                                            const Vector& b, const Vector& c);
    // From 0 to 180 degrees.
    static float getVectorToVectorAngle(const Vector& a, const Vector& b);
    // From b to a in x and y, counter-clockwise positive, not wrapped (-360 to 360).
    static float getVectorToVectorSignedAngle(const Vector& a, const Vector& b);

    static Matrix getTranslation(const Vector& translation);
    static Matrix getScale(const Vector& scale);
    // Turns about the fixed x, then y, then z axis: Rz * Ry * Rx.
    static Matrix getRotation(const Vector& angles);
    // Counter-clockwise about a unit axis, looking down the axis towards the origin.
    static Matrix getRotation(const Vector& axis, float angle);
    static Matrix getTransformation(const Vector& translation, const Vector& angles);
    // Columns 0 to 2 are the axes, each row i scaled by scale's component i;
    // column 3 is the translation.
    static Matrix getTransformation(const Vector& translation, const Vector& xAxis, const Vector& yAxis,
                                    const Vector& zAxis, const Vector& scale);

    // Images: rows from the top, each dimension.x pixels of `channels` bytes.
    // Channels that are not a multiple of `step` copy the previous channel's result.

    // 2 * radius + 1 binomial weights summing to 1; throws the engine's exception
    // from a radius of 66 on, where a coefficient exceeds the float range.
    static std::vector<float> getGaussianKernel(unsigned int radius);
    // Separable convolution with a kernel, first along rows, then along columns;
    // the border pixels repeat.
    static void convolute2D(std::vector<unsigned char>& image, const Vector& dimension,
                            const std::vector<float>& kernel, unsigned int channels, unsigned int step);
    // The average of the (2 * radius + 1)^2 square around every pixel, from an
    // integral image; the divisor stays the full square's area at the border.
    static void boxBlur(std::vector<unsigned char>& image, const Vector& dimension, unsigned int radius,
                        unsigned int channels, unsigned int step);
};

} // namespace orvek::core
