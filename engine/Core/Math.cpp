#include "engine/Core/Math.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"

#include <boost/math/special_functions/binomial.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace orvek::core {

float Math::alignX(float inner, float outer, unsigned int code) {
    if (code > 8) {
        return 0.0f;
    }
    switch (code % 3) {
    case 1:
        return round<float>((outer - inner) * 0.5f);
    case 2:
        return outer - inner;
    default:
        return 0.0f;
    }
}

float Math::alignY(float inner, float outer, unsigned int code) {
    if (code > 8) {
        return 0.0f;
    }
    switch (code / 3) {
    case 1:
        return round<float>((outer - inner) * 0.5f);
    case 2:
        return outer - inner;
    default:
        return 0.0f;
    }
}

Vector Math::align(const Vector& inner, const Vector& outer, unsigned int code) {
    return Vector(alignX(inner.getX(), outer.getX(), code), alignY(inner.getY(), outer.getY(), code), 0.0f, 1.0f);
}

Vector Math::catmullRomInterpolation(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3,
                                     float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p0 * (t2 - 0.5f * t - 0.5f * t3) + p1 * (1.5f * t3 - 2.5f * t2 + 1.0f) +
           p2 * (0.5f * t + 2.0f * t2 - 1.5f * t3) + p3 * (0.5f * (t3 - t2));
}

Vector Math::catmullRomInterpolation(const std::vector<Vector>& points, float t) {
    if (points.empty()) {
        ORVEK_THROW("Cannot interpolate an empty point list.");
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const int last = static_cast<int>(points.size()) - 1;
    const float x = t * static_cast<float>(last);
    // A parameter that is not a number picks the first segment and yields a point
    // that is not a number; the float product can round past a long list's end.
    const int i = std::isnan(x) ? 0 : std::min(static_cast<int>(std::floor(x)), last);
    return catmullRomInterpolation(points[std::max(i - 1, 0)], points[i], points[std::min(i + 1, last)],
                                   points[std::min(i + 2, last)], x - static_cast<float>(i));
}

void Math::getBarycentricCoordinates(float& l1, float& l2, float& l3, const Vector& a, const Vector& b,
                                     const Vector& c, const Vector& p) {
    const float ax = a.getX(), ay = a.getY();
    const float bx = b.getX(), by = b.getY();
    const float cx = c.getX(), cy = c.getY();
    const float px = p.getX(), py = p.getY();
    const float determinant = (cy - ay) * (bx - cx) + (by - cy) * (ax - cx);
    l1 = ((cy - py) * (bx - cx) + (px - cx) * (by - cy)) / determinant;
    l2 = ((py - cy) * (ax - cx) + (px - cx) * (cy - ay)) / determinant;
    l3 = 1.0f - l1 - l2;
}

float Math::getPointPlaneDistance(const Vector& p, const Vector& planePoint, const Vector& normal) {
    return ((p - planePoint) * normal) / normal.getLength();
}

float Math::getPointRayDistance(const Vector& p, const Vector& origin, const Vector& direction) {
    const Vector offset = p - origin;
    const float t = (offset * direction) / (direction * direction);
    if (t <= 0.0f) {
        return offset.getLength();
    }
    return (p - (origin + direction * t)).getLength();
}

float Math::getRayPlaneIntersection(const Vector& origin, const Vector& direction, const Vector& planePoint,
                                    const Vector& normal) {
    return ((planePoint - origin) * normal) / (normal * direction);
}

Vector Math::getRayPlaneIntersectionPoint(const Vector& origin, const Vector& direction, const Vector& planePoint,
                                          const Vector& normal) {
    return origin + direction * getRayPlaneIntersection(origin, direction, planePoint, normal);
}

float Math::getRaySphereIntersection(const Vector& origin, const Vector& direction, const Vector& center,
                                     float radius) {
    const Vector l = origin - center;
    const float a = direction * direction;
    const float b = 2.0f * (direction * l);
    const float c = l * l - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return -1.0f;
    }
    // The numerically stable form of the two roots.
    const float s = std::sqrt(discriminant);
    const float q = b < 0.0f ? (-b - s) / 2.0f : (s - b) / 2.0f;
    float t1 = q / a;
    float t2 = c / q;
    if (t1 > t2) {
        std::swap(t1, t2);
    }
    if (t2 < 0.0f) {
        return -1.0f;
    }
    return t1 < 0.0f ? t2 : t1;
}

float Math::getRayTriangleIntersection(const Vector& origin, const Vector& direction, const Vector& a,
                                       const Vector& b, const Vector& c) {
    const Vector e1 = b - a;
    const Vector e2 = c - a;
    const Vector p = direction.getCrossProduct(e2);
    const float determinant = e1 * p;
    if (determinant == 0.0f) {
        return -1.0f;
    }
    const float inverse = 1.0f / determinant;
    const Vector t = origin - a;
    const float u = (t * p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return -1.0f;
    }
    const Vector q = t.getCrossProduct(e1);
    const float v = (direction * q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return -1.0f;
    }
    const float distance = (e2 * q) * inverse;
    return distance > 0.0f ? distance : -1.0f;
}

float Math::getVectorToVectorAngle(const Vector& a, const Vector& b) {
    const float c = (a * b) / (a.getLength() * b.getLength());
    return toDegrees(std::atan2(std::sqrt(1.0f - c * c), c));
}

float Math::getVectorToVectorSignedAngle(const Vector& a, const Vector& b) {
    return toDegrees(std::atan2(a.getY(), a.getX()) - std::atan2(b.getY(), b.getX()));
}

Matrix Math::getTranslation(const Vector& translation) {
    Matrix result;
    result.setEntry(0, 3, translation.getX());
    result.setEntry(1, 3, translation.getY());
    result.setEntry(2, 3, translation.getZ());
    return result;
}

Matrix Math::getScale(const Vector& scale) {
    Matrix result;
    result.setEntry(0, 0, scale.getX());
    result.setEntry(1, 1, scale.getY());
    result.setEntry(2, 2, scale.getZ());
    return result;
}

Matrix Math::getRotation(const Vector& angles) {
    Matrix result;
    if (angles.getX() != 0.0f) {
        const float alpha = toRadians(angles.getX());
        const float c = std::cos(alpha);
        const float s = std::sin(alpha);
        result *= Matrix(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
    }
    if (angles.getY() != 0.0f) {
        const float beta = toRadians(angles.getY());
        const float c = std::cos(beta);
        const float s = std::sin(beta);
        result *= Matrix(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
    }
    if (angles.getZ() != 0.0f) {
        const float gamma = toRadians(angles.getZ());
        const float c = std::cos(gamma);
        const float s = std::sin(gamma);
        result *= Matrix(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    }
    return result;
}

Matrix Math::getRotation(const Vector& axis, float angle) {
    const float x = axis.getX();
    const float y = axis.getY();
    const float z = axis.getZ();
    const float theta = toRadians(angle);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float k = 1.0f - c;
    return Matrix(c + k * x * x, k * x * y - z * s, k * x * z + y * s, 0,  //
                  k * x * y + z * s, c + k * y * y, k * y * z - x * s, 0,  //
                  k * x * z - y * s, k * y * z + x * s, c + k * z * z, 0,  //
                  0, 0, 0, 1);
}

Matrix Math::getTransformation(const Vector& translation, const Vector& angles) {
    Matrix result = getRotation(angles);
    result.setEntry(0, 3, translation.getX());
    result.setEntry(1, 3, translation.getY());
    result.setEntry(2, 3, translation.getZ());
    return result;
}

Matrix Math::getTransformation(const Vector& translation, const Vector& xAxis, const Vector& yAxis,
                               const Vector& zAxis, const Vector& scale) {
    const Vector* axes[3] = {&xAxis, &yAxis, &zAxis};
    Matrix result;
    for (unsigned int column = 0; column < 3; ++column) {
        for (unsigned int row = 0; row < 3; ++row) {
            result.setEntry(row, column, scale.getComponent(row) * axes[column]->getComponent(row));
        }
    }
    result.setColumn(3, Vector(translation.getX(), translation.getY(), translation.getZ(), 1.0f));
    return result;
}

std::vector<float> Math::getGaussianKernel(unsigned int radius) {
    // Beyond this the kernel's length does not fit the coefficients' argument; its
    // middle coefficient overflows the float range long before.
    if (radius > std::numeric_limits<unsigned int>::max() / 2) {
        ORVEK_THROW("Gaussian kernel radius " + toString(radius) + " is too large.");
    }
    const unsigned int n = 2 * radius;
    // Float coefficients are computed in double precision and overflow once
    // they exceed the float range. 2^-n is 0 in float from n = 150 on, so the
    // exponent is capped there to stay within int.
    const float scale = std::ldexp(1.0f, -static_cast<int>(std::min(n, 150u)));
    std::vector<float> kernel;
    try {
        for (unsigned int i = 0; i <= n; ++i) {
            kernel.push_back(boost::math::binomial_coefficient<float>(n, i) * scale);
        }
    } catch (const std::overflow_error&) {
        ORVEK_THROW("Gaussian kernel radius " + toString(radius) + " overflows the float range.");
    }
    return kernel;
}

namespace {

// The low eight bits of a rounded filter result.
unsigned char lowByte(float value) {
    if (!(std::fabs(value) < 9.0e18f)) {
        return 0;
    }
    return static_cast<unsigned char>(static_cast<long long>(value));
}

struct ImageLayout {
    int width;
    int height;
    unsigned int rowLength;
};

// The image's shape; refuses a buffer that is too small for it and a step of 0.
ImageLayout layout(const std::vector<unsigned char>& image, const Vector& dimension, unsigned int channels,
                   unsigned int step) {
    if (step == 0) {
        ORVEK_THROW("Invalid channel step \"0\".");
    }
    const float width = dimension.getX();
    const float height = dimension.getY();
    if (!(width >= 0.0f && height >= 0.0f && width < 1.0e9f && height < 1.0e9f)) {
        ORVEK_THROW("Invalid image dimension \"" + dimension.toString() + "\".");
    }
    const float rowLength = width * static_cast<float>(channels);
    if (!(rowLength < 4294967296.0f)) {
        ORVEK_THROW("Invalid image row of \"" + toString(rowLength) + "\" bytes.");
    }
    const ImageLayout shape{static_cast<int>(width), static_cast<int>(height), static_cast<unsigned int>(rowLength)};
    if (static_cast<unsigned long long>(shape.rowLength) * static_cast<unsigned long long>(shape.height) >
        image.size()) {
        ORVEK_THROW("Image buffer of " + toString(static_cast<unsigned long>(image.size())) +
                    " bytes is too small for dimension \"" + dimension.toString() + "\".");
    }
    return shape;
}

// One pass of the separable convolution, along rows (alongRows) or columns,
// a row of the target at a time: each of the kernel's coefficients adds its
// products with the row's samples to the row's sums, in the kernel's order,
// so that every sum is added up as a pixel's own loop would; the samples
// beyond the image's edge are those on it. A pixel whose samples are all 0
// becomes 0 whatever the kernel (a product with an infinite or undefined
// coefficient is undefined, which also gives 0), so a row whose samples lie
// in rows of zeros only (the empty rows of a font atlas) is filled with 0.
// Of each pixel the channels at multiples of step are computed, and each
// other channel takes the value of the last one computed before it.
// The fuzz build traces the comparisons of every loop to guide its fuzzer;
// this one's, one a sample, tell it nothing of its input's structure and
// made a glowing atlas of a few million pixels take seconds a font, so they
// are left untraced (the sanitizers' checks stay).
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
void convolutePass(const std::vector<unsigned char>& source, std::vector<unsigned char>& target,
                   const ImageLayout& image, const std::vector<float>& kernel, unsigned int channels,
                   unsigned int step, bool alongRows) {
    const int taps = static_cast<int>(kernel.size());
    const int centre = (taps - 1) / 2;
    const std::size_t rowLength = image.rowLength;
    const unsigned char* in = source.data();
    unsigned char* out = target.data();
    std::vector<char> empty(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = in + static_cast<std::size_t>(y) * rowLength;
        empty[static_cast<std::size_t>(y)] = std::all_of(row, row + rowLength, [](unsigned char v) { return v == 0; });
    }
    std::vector<float> sums(rowLength);
    for (int y = 0; y < image.height; ++y) {
        unsigned char* result = out + static_cast<std::size_t>(y) * rowLength;
        bool nothing = empty[static_cast<std::size_t>(y)] != 0;
        for (int m = 0; !alongRows && nothing && m < taps; ++m) {
            nothing = empty[static_cast<std::size_t>(std::clamp(y + m - centre, 0, image.height - 1))] != 0;
        }
        if (nothing) {
            std::fill_n(result, rowLength, static_cast<unsigned char>(0));
            continue;
        }
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int m = 0; m < taps; ++m) {
            const float weight = kernel[static_cast<std::size_t>(m)];
            const int offset = m - centre;
            if (!alongRows) {
                const unsigned char* samples =
                    in + static_cast<std::size_t>(std::clamp(y + offset, 0, image.height - 1)) * rowLength;
                for (std::size_t i = 0; i < rowLength; ++i) {
                    sums[i] += weight * static_cast<float>(samples[i]);
                }
                continue;
            }
            const unsigned char* samples = in + static_cast<std::size_t>(y) * rowLength;
            // The pixels whose sample lies inside the row: first - offset
            // up to last - offset.
            const int first = std::clamp(-offset, 0, image.width);
            const int last = std::clamp(image.width - offset, first, image.width);
            const auto add = [&](int x, int column) {
                for (unsigned int k = 0; k < channels; ++k) {
                    sums[static_cast<std::size_t>(x) * channels + k] +=
                        weight * static_cast<float>(samples[static_cast<std::size_t>(column) * channels + k]);
                }
            };
            for (int x = 0; x < first; ++x) {
                add(x, 0);
            }
            const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(offset) * static_cast<std::ptrdiff_t>(channels);
            for (std::size_t i = static_cast<std::size_t>(first) * channels; i < static_cast<std::size_t>(last) * channels;
                 ++i) {
                sums[i] += weight * static_cast<float>(samples[static_cast<std::ptrdiff_t>(i) + shift]);
            }
            for (int x = last; x < image.width; ++x) {
                add(x, image.width - 1);
            }
        }
        if (step == 1) {
            for (std::size_t i = 0; i < rowLength; ++i) {
                result[i] = lowByte(Math::round<float>(sums[i]));
            }
            continue;
        }
        for (std::size_t pixel = 0; pixel < rowLength; pixel += channels) {
            float value = 0.0f;
            for (unsigned int k = 0; k < channels; ++k) {
                if (k % step == 0) {
                    value = Math::round<float>(sums[pixel + k]);
                }
                result[pixel + k] = lowByte(value);
            }
        }
    }
}

} // namespace

void Math::convolute2D(std::vector<unsigned char>& image, const Vector& dimension, const std::vector<float>& kernel,
                       unsigned int channels, unsigned int step) {
    const ImageLayout shape = layout(image, dimension, channels, step);
    std::vector<unsigned char> buffer(image);
    convolutePass(image, buffer, shape, kernel, channels, step, true);
    convolutePass(buffer, image, shape, kernel, channels, step, false);
}

void Math::boxBlur(std::vector<unsigned char>& image, const Vector& dimension, unsigned int radius,
                   unsigned int channels, unsigned int step) {
    const ImageLayout shape = layout(image, dimension, channels, step);
    if (shape.width <= 0 || shape.height <= 0) {
        return;
    }
    const auto at = [&](int x, int y, unsigned int k) {
        return static_cast<std::size_t>(y) * shape.rowLength + static_cast<std::size_t>(x) * channels + k;
    };

    // The integral image: S(x, y) is the sum of all bytes up to and including (x, y).
    // Unsigned arithmetic wraps, so window sums stay exact even where the running
    // totals of a large image pass 2^32.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(shape.rowLength) * static_cast<std::size_t>(shape.height));
    const auto sum = [&](int x, int y, unsigned int k) -> std::uint32_t {
        return x < 0 || y < 0 ? 0 : sums[at(x, y, k)];
    };
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            for (unsigned int k = 0; k < channels; ++k) {
                if (k % step == 0) {
                    sums[at(x, y, k)] = static_cast<std::uint32_t>(image[at(x, y, k)]) + sum(x - 1, y, k) +
                                        sum(x, y - 1, k) - sum(x - 1, y - 1, k);
                } else {
                    sums[at(x, y, k)] = sums[at(x, y, k - 1)];
                }
            }
        }
    }

    // A window reaching past every border covers the whole image, so the radius
    // used for the window is capped there; the divisor keeps the full radius.
    const int b = static_cast<int>(std::min(radius, static_cast<unsigned int>(std::max(shape.width, shape.height))));
    const float side = static_cast<float>(2ull * radius + 1);
    const float reciprocal = 1.0f / (side * side);
    for (int y = 0; y < shape.height; ++y) {
        const int top = std::max(y - b, 0) - 1;
        const int bottom = std::min(y + b, shape.height - 1);
        for (int x = 0; x < shape.width; ++x) {
            const int left = std::max(x - b, 0) - 1;
            const int right = std::min(x + b, shape.width - 1);
            unsigned char result = 0;
            for (unsigned int k = 0; k < channels; ++k) {
                if (k % step == 0) {
                    const std::uint32_t window =
                        sum(right, bottom, k) - sum(left, bottom, k) - sum(right, top, k) + sum(left, top, k);
                    result = lowByte(round<float>(static_cast<float>(window) * reciprocal));
                }
                image[at(x, y, k)] = result;
            }
        }
    }
}

} // namespace orvek::core
