/*
 * Checks the functions of Math against values worked out by hand, from rounding and alignment
 * through interpolation, ray hits and rotation matrices to kernels and blurs on byte images. The
 * tests share no state, so they can run in any order. Several walk a table of Case rows and stream
 * the inputs into the assertion, so that a failure names its row. Exact comparison is kept for
 * results that must match to the bit, and a tolerance is used where float error is expected. The
 * image functions change their buffer in place, so table rows are copied before the call, and bad
 * arguments are checked through the text of the exception.
 */
#include "engine/Core/Alignment.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Math.h"
#include "tests/engine/Core/MathsTesting.h"
#include "tests/support/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

using orvek::core::Alignment;
using orvek::core::Math;
using orvek::core::Matrix;
using orvek::core::Vector;

namespace {


// Pixels row by row with the channels of a pixel side by side: with 2 channels, byte 2 is the
// first channel of the second pixel.
typedef std::vector<unsigned char> Image;

} // namespace

TEST(MathTest, AngleConversionsUseFloatPi) {
    EXPECT_EQ(Math::PI, 3.1415927f);
    EXPECT_FLOAT_EQ(Math::toRadians(180), Math::PI);
    EXPECT_FLOAT_EQ(Math::toDegrees(Math::PI), 180);
    EXPECT_FLOAT_EQ(Math::toRadians(90), Math::PI / 2);
    // Exact on purpose: it pins both the float reciprocal of 180 and the order of the
    // multiplications. Dividing by 180 instead could change the last bit and fail here.
    EXPECT_EQ(Math::toRadians(45), Math::PI * 0.0055555557f * 45.0f);
    EXPECT_FLOAT_EQ(Math::toDegrees(-Math::PI / 4), -45);
}

TEST(MathTest, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(Math::round<float>(2.5f), 3.0f);
    EXPECT_EQ(Math::round<float>(-2.5f), -3.0f);
    EXPECT_EQ(Math::round<float>(0.4f), 0.0f);
    EXPECT_EQ(Math::round<float>(-0.4f), 0.0f);
    // The equality above cannot tell -0.0f from 0.0f, so the sign bit is checked on its own: a
    // small negative input keeps its sign.
    EXPECT_TRUE(std::signbit(Math::round<float>(-0.4f)));
    EXPECT_EQ(Math::round<float>(-1.6f), -2.0f);
    EXPECT_EQ(Math::round<double>(2.5), 3.0);
    EXPECT_EQ(Math::round<double>(-7.49), -7.0);
}

TEST(MathTest, IntegerHelpers) {
    struct Case {
        int a;
        int b;
        int expected;
    };
    // With a positive divisor the quotient is rounded up, also below zero: 7 / 2 is 3.5 and gives
    // 4, -7 / 2 is -3.5 and gives -3, 1 / 5 gives 1. An exact quotient such as 6 / 2 gains
    // nothing.
    const Case cases[] = {{7, 2, 4}, {6, 2, 3}, {-7, 2, -3}, {7, -2, -2}, {0, 5, 0}, {1, 5, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Math::ceil(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
    // Zero needs care, since the usual test n & (n - 1) == 0 would accept it.
    EXPECT_FALSE(Math::isPowerOfTwo(0));
    EXPECT_TRUE(Math::isPowerOfTwo(1));
    EXPECT_TRUE(Math::isPowerOfTwo(2));
    EXPECT_FALSE(Math::isPowerOfTwo(96));
    EXPECT_TRUE(Math::isPowerOfTwo(1024));
    // The highest bit alone is a power of two only while the argument stays unsigned; as a 32-bit
    // signed int it would be negative.
    EXPECT_TRUE(Math::isPowerOfTwo(0x80000000u));
    EXPECT_FALSE(Math::isPowerOfTwo(0xFFFFFFFFu));
}

TEST(MathTest, AlignmentOffsetsForEveryCode) {
    // The loop below passes plain numbers as codes, so the numbering is pinned first. Codes run
    // row by row: code % 3 is the column and code / 3 the row, so 5 is the right column of the
    // middle row.
    static_assert(Alignment::TOP_LEFT == 0 && Alignment::TOP_CENTER == 1 && Alignment::TOP_RIGHT == 2);
    static_assert(Alignment::CENTER_LEFT == 3 && Alignment::CENTER == 4 && Alignment::CENTER_RIGHT == 5);
    static_assert(Alignment::BOTTOM_LEFT == 6 && Alignment::BOTTOM_CENTER == 7 && Alignment::BOTTOM_RIGHT == 8);
    const Vector inner(100, 20);
    const Vector outer(301, 50);
    // Indexed by code. Centring in x leaves (301 - 100) / 2 = 100.5, rounded to 101; in y it is
    // (50 - 20) / 2 = 15. The last two entries are for codes outside the nine, which give no
    // offset, like TOP_LEFT.
    const Vector expected[] = {Vector(0, 0),    Vector(101, 0),  Vector(201, 0),  Vector(0, 15),  Vector(101, 15),
                               Vector(201, 15), Vector(0, 30),   Vector(101, 30), Vector(201, 30), Vector(0, 0),
                               Vector(0, 0)};
    for (unsigned int code = 0; code < 11; ++code) {
        // Slot 10 of the table stands for code 1000, so one code far out of range is tried besides
        // 9, the first one past the end.
        const unsigned int actualCode = code == 10 ? 1000 : code;
        EXPECT_EQ(Math::align(inner, outer, actualCode), expected[code]) << "code " << actualCode;
        EXPECT_EQ(Math::alignX(100, 301, actualCode), expected[code].getX()) << "code " << actualCode;
        EXPECT_EQ(Math::alignY(20, 50, actualCode), expected[code].getY()) << "code " << actualCode;
    }
    // An inner box larger than the outer one gives a negative offset, not one clamped to zero: (8
    // - 11) / 2 = -1.5 rounds away from zero to -2, and the bottom edge gives 8 - 11 = -3.
    EXPECT_EQ(Math::alignX(11, 8, Alignment::TOP_CENTER), -2);
    EXPECT_EQ(Math::alignY(11, 8, Alignment::BOTTOM_LEFT), -3);
    // Only x and y are aligned. The z and w of the inputs are dropped, and the result has the
    // defaults 0 and 1.
    EXPECT_EQ(Math::align(Vector(1, 1, 5, 5), Vector(2, 2, 7, 7), Alignment::BOTTOM_RIGHT), Vector(1, 1, 0, 1));
}

// The curve runs from p1 at 0 to p2 at 1, while p0 and p3 only shape the tangents. The w of the
// result is taken from p0, which is why it alone has 7. At 0.25, y is 0.5 * (0.25 + 3 * 0.0625 - 2
// * 0.015625) = 0.203125.
TEST(MathTest, CatmullRomFourPoints) {
    const Vector p0(0, 0, 0, 7);
    const Vector p1(1, 0, 0, 1);
    const Vector p2(2, 1, 0, 1);
    const Vector p3(3, 1, 0, 1);
    expectNear(Math::catmullRomInterpolation(p0, p1, p2, p3, 0), Vector(1, 0, 0, 7));
    expectNear(Math::catmullRomInterpolation(p0, p1, p2, p3, 1), Vector(2, 1, 0, 7));
    expectNear(Math::catmullRomInterpolation(p0, p1, p2, p3, 0.5f), Vector(1.5f, 0.5f, 0, 7));
    expectNear(Math::catmullRomInterpolation(p0, p1, p2, p3, 0.25f), Vector(1.25f, 0.203125f, 0, 7));
}

TEST(MathTest, CatmullRomAlongList) {
    const std::vector<Vector> line{Vector(0, 0, 0), Vector(1, 0, 0), Vector(2, 0, 0)};
    struct Case {
        float t;
        Vector expected;
    };
    // The parameter spans the whole list and is clamped to 0..1, so -3 gives the first point and 7
    // the last. Three points make two segments: 0.25 is the middle of the first. The end point is
    // repeated as the missing neighbour, so x comes from 0, 0, 1, 2 and is 0.5 * (0.5 + 0.5 -
    // 0.125) = 0.4375, not 0.5.
    const Case cases[] = {
        {0.5f, Vector(1, 0, 0)}, {-3, Vector(0, 0, 0)},       {7, Vector(2, 0, 0)},
        {0, Vector(0, 0, 0)},    {1, Vector(2, 0, 0)},        {0.25f, Vector(0.4375f, 0, 0)},
        {0.75f, Vector(1.5625f, 0, 0)},
    };
    for (const Case& c : cases) {
        expectNear(Math::catmullRomInterpolation(line, c.t), c.expected);
    }
    const std::vector<Vector> single{Vector(4, 5, 6)};
    // One point has no segment to pick, so it is returned for each parameter, inside the range or
    // not.
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
        expectNear(Math::catmullRomInterpolation(single, t), Vector(4, 5, 6));
    }
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::catmullRomInterpolation(std::vector<Vector>(), 0.5f); }), "Cannot interpolate an empty point list.");
    // A parameter that is not a number cannot pick a segment; it gives a point that is not a number.
    const Vector undefined = Math::catmullRomInterpolation(line, std::nanf(""));
    EXPECT_TRUE(std::isnan(undefined.getX())) << undefined;
}

TEST(MathTest, RectangularLinearInterpolation) {
    const Vector a(0, 0, 0, 5);
    const Vector b(10, 0, 0, 1);
    const Vector c(0, 10, 0, 1);
    const Vector d(10, 10, 10, 1);
    // a, b, c and d sit at (0, 0), (1, 0), (0, 1) and (1, 1) of the unit square. Only d has a z,
    // so z is 10 * 0.25 * 0.5 = 1.25. As with the curve, w comes from the first point.
    expectNear(Math::rectangularLinearInterpolation(Vector(0.25f, 0.5f), a, b, c, d), Vector(2.5f, 5, 1.25f, 5));
    expectNear(Math::rectangularLinearInterpolation(Vector(1, 0), a, b, c, d), Vector(10, 0, 0, 5));
    expectNear(Math::rectangularLinearInterpolation(Vector(0, 1), a, b, c, d), Vector(0, 10, 0, 5));
}

TEST(MathTest, BarycentricCoordinates) {
    float l1 = 0, l2 = 0, l3 = 0;
    // Only x and y count: the point lies at z -9 and the triangle at 9, yet the weights come out
    // as if they shared a plane. They add up to 1, so l1 is 1 - 0.25 - 0.5 = 0.25.
    Math::getBarycentricCoordinates(l1, l2, l3, Vector(0, 0, 9), Vector(1, 0, 9), Vector(0, 1, 9),
                                    Vector(0.25f, 0.5f, -9));
    EXPECT_FLOAT_EQ(l1, 0.25f);
    EXPECT_FLOAT_EQ(l2, 0.25f);
    EXPECT_FLOAT_EQ(l3, 0.5f);
    Math::getBarycentricCoordinates(l1, l2, l3, Vector(2, 2), Vector(6, 2), Vector(2, 6), Vector(6, 2));
    EXPECT_FLOAT_EQ(l1, 0);
    EXPECT_FLOAT_EQ(l2, 1);
    EXPECT_FLOAT_EQ(l3, 0);
}

TEST(MathTest, PointPlaneAndRayDistances) {
    // The distance is signed by the side the normal points to, and the normal need not have length
    // 1: from z 5 to the plane at z 1 is 4, not 8.
    EXPECT_FLOAT_EQ(Math::getPointPlaneDistance(Vector(3, 4, 5), Vector(0, 0, 1), Vector(0, 0, 2)), 4);
    EXPECT_FLOAT_EQ(Math::getPointPlaneDistance(Vector(3, 4, -1), Vector(0, 0, 1), Vector(0, 0, 2)), -2);

    const Vector origin(0, 0, 0);
    const Vector direction(2, 0, 0);
    EXPECT_FLOAT_EQ(Math::getPointRayDistance(Vector(5, 3, 0), origin, direction), 3);
    // Behind the origin the nearest point of the ray is the origin itself: (-4, 3) gives sqrt(16 +
    // 9) = 5, where an endless line would give 3.
    EXPECT_FLOAT_EQ(Math::getPointRayDistance(Vector(-4, 3, 0), origin, direction), 5);
    EXPECT_FLOAT_EQ(Math::getPointRayDistance(Vector(0, 0, 2), origin, direction), 2);
    EXPECT_FLOAT_EQ(Math::getPointRayDistance(Vector(100, 0, 0), origin, direction), 0);
}

TEST(MathTest, RayPlaneIntersection) {
    const Vector origin(1, 2, 5);
    const Vector normal(0, 0, 1);
    // The result counts lengths of the direction, not units: 5 units down at 2 per step is 2.5. A
    // plane behind the ray gives a negative value, so -2.5 is a valid answer here and not a sign
    // for a miss.
    EXPECT_FLOAT_EQ(Math::getRayPlaneIntersection(origin, Vector(0, 0, -2), Vector(7, 7, 0), normal), 2.5f);
    EXPECT_FLOAT_EQ(Math::getRayPlaneIntersection(origin, Vector(0, 0, 2), Vector(7, 7, 0), normal), -2.5f);
    expectNear(Math::getRayPlaneIntersectionPoint(origin, Vector(1, 0, -1), Vector(0, 0, 0), normal),
               Vector(6, 2, 0));
}

TEST(MathTest, RaySphereIntersection) {
    struct Case {
        Vector origin;
        Vector direction;
        float expected;
    };
    const Case cases[] = {
        {Vector(0, 0, -5), Vector(0, 0, 1), 4},   {Vector(0, 0, 0), Vector(0, 0, 1), 1},
        {Vector(0, 0, 5), Vector(0, 0, 1), -1},   {Vector(0, 0, -5), Vector(0, 1, 0), -1},
        {Vector(0, 0, -5), Vector(0, 0, 2), 2},   {Vector(0, 0, 5), Vector(0, 0, -1), 4},
        {Vector(1, 0, -5), Vector(0, 0, 1), 5},   {Vector(0, 0, -1), Vector(0, 0, 1), 0},
        {Vector(1.5f, 0, -5), Vector(0, 0, 1), -1},
    };
    // Here -1 means no hit, also when the sphere lies behind the ray. From inside, the exit point
    // counts: the centre gives 1. A ray that just touches hits (x = 1 gives 5), a start on the
    // surface gives 0, and a direction of length 2 halves 4 to 2.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::getRaySphereIntersection(c.origin, c.direction, Vector(0, 0, 0), 1), c.expected)
            << c.origin << " along " << c.direction;
    }
    EXPECT_FLOAT_EQ(Math::getRaySphereIntersection(Vector(10, 0, 0), Vector(-1, 0, 0), Vector(3, 0, 0), 2), 5);
}

TEST(MathTest, RayTriangleIntersection) {
    const Vector corner0(0, 0, 0);
    const Vector corner1(1, 0, 0);
    const Vector corner2(0, 1, 0);
    struct Case {
        Vector origin;
        Vector direction;
        float expected;
    };
    // Both faces hit; edges and corners count; the origin itself does not.
    const Case cases[] = {
        {Vector(0.25f, 0.25f, 1), Vector(0, 0, -1), 1},
        {Vector(0.25f, 0.25f, -1), Vector(0, 0, 1), 1},
        {Vector(0.25f, 0.25f, 2), Vector(0, 0, -0.5f), 4},
        {Vector(1, 0, 1), Vector(0, 0, -1), 1},
        {Vector(0, 0, 1), Vector(0, 0, -1), 1},
        {Vector(0.5f, 0.5f, 1), Vector(0, 0, -1), 1},
        {Vector(0, 0, 1), Vector(1, 0, 0), -1},
        {Vector(0.6f, 0.6f, 1), Vector(0, 0, -1), -1},
        {Vector(-0.1f, 0.5f, 1), Vector(0, 0, -1), -1},
        {Vector(0.25f, 0.25f, -1), Vector(0, 0, -1), -1},
        {Vector(0.25f, 0.25f, 0), Vector(0, 0, 1), -1},
    };
    // Distances again count lengths of the direction: from z 2 at 0.5 per step the hit is at 4. A
    // point is inside while x + y is at most 1, so (0.5, 0.5) on the slanted edge hits and (0.6,
    // 0.6) misses. A ray parallel to the triangle gives -1.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::getRayTriangleIntersection(c.origin, c.direction, corner0, corner1, corner2), c.expected)
            << c.origin << " along " << c.direction;
    }
}

TEST(MathTest, VectorAngles) {
    EXPECT_FLOAT_EQ(Math::getVectorToVectorAngle(Vector(1, 0, 0), Vector(0, 2, 0)), 90);
    EXPECT_FLOAT_EQ(Math::getVectorToVectorAngle(Vector(1, 0, 0), Vector(-2, 0, 0)), 180);
    EXPECT_NEAR(Math::getVectorToVectorAngle(Vector(1, 0, 0), Vector(1, 1, 0)), 45, 1e-4f);
    EXPECT_NEAR(Math::getVectorToVectorAngle(Vector(0, 0, 1), Vector(0, 1, -1)), 135, 1e-4f);

    // With y pointing up, a clockwise turn from the first vector to the second is positive.
    EXPECT_FLOAT_EQ(Math::getVectorToVectorSignedAngle(Vector(0, 1, 0), Vector(1, 0, 0)), 90);
    EXPECT_FLOAT_EQ(Math::getVectorToVectorSignedAngle(Vector(1, 0, 0), Vector(0, 1, 0)), -90);
    // The result is the difference of the two headings and is not wrapped into -180..180: about
    // -179.943 minus 179.943 is -359.885, although the vectors are only 0.115 degrees apart.
    EXPECT_NEAR(Math::getVectorToVectorSignedAngle(Vector(-1, -0.001f, 0), Vector(-1, 0.001f, 0)),
                -360 + 0.1146f, 1e-3f);
}

TEST(MathTest, TransformationBuilders) {
    // Matrix takes its elements row by row, so the offset fills the last column. The w of 0 in the
    // argument is ignored; the corner stays 1.
    EXPECT_EQ(Math::getTranslation(Vector(1, 2, 3, 0)), Matrix(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
    EXPECT_EQ(Math::getScale(Vector(2, 3, 4, 0)), Matrix(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    EXPECT_EQ(Math::getRotation(Vector(0, 0, 0)), Matrix());

    expectNear(Math::getRotation(Vector(0, 0, 90)) * Vector(1, 0, 0, 1), Vector(0, 1, 0, 1));
    // These two rows fix the order of the turns. About x first, y goes to z, and the turn about z
    // leaves it there; with z first the result would be (-1, 0, 0).
    expectNear(Math::getRotation(Vector(90, 0, 90)) * Vector(0, 1, 0, 1), Vector(0, 0, 1, 1));
    expectNear(Math::getRotation(Vector(90, 90, 0)) * Vector(0, 1, 0, 1), Vector(1, 0, 0, 1));
    expectNear(Math::getRotation(Vector(30, 45, 60)),
               Math::getRotation(Vector(0, 0, 60)) * Math::getRotation(Vector(0, 45, 0)) *
                   Math::getRotation(Vector(30, 0, 0)));

    expectNear(Math::getRotation(Vector(0, 0, 1), 90), Math::getRotation(Vector(0, 0, 90)));
    expectNear(Math::getRotation(Vector(1, 0, 0), -30), Math::getRotation(Vector(-30, 0, 0)));
    expectNear(Math::getRotation(Vector(0, 1, 0), 45), Math::getRotation(Vector(0, 45, 0)));
    const float third = 1.0f / std::sqrt(3.0f);
    // A third of a turn about the diagonal moves each axis onto the next, x to y. The axis is
    // passed with length 1, hence the 1 / sqrt(3).
    expectNear(Math::getRotation(Vector(third, third, third), 120) * Vector(1, 0, 0, 1), Vector(0, 1, 0, 1));

    Matrix expected = Math::getRotation(Vector(10, 20, 30));
    expected.setColumn(3, Vector(4, 5, 6, 1));
    EXPECT_EQ(Math::getTransformation(Vector(4, 5, 6, 9), Vector(10, 20, 30)), expected);

    // The three axes fill the columns, and the scale then multiplies the rows: the -1 in the x row
    // becomes -2, and the 1 in the y row becomes 3.
    EXPECT_EQ(Math::getTransformation(Vector(5, 6, 7, 0), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1),
                                      Vector(2, 3, 4)),
              Matrix(0, -2, 0, 5, 3, 0, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1));
}

TEST(MathTest, GaussianKernel) {
    EXPECT_EQ(Math::getGaussianKernel(0), std::vector<float>{1});
    EXPECT_EQ(Math::getGaussianKernel(1), (std::vector<float>{0.25f, 0.5f, 0.25f}));
    // The weights are a row of binomial coefficients divided by their sum: radius 2 gives 1, 4, 6,
    // 4, 1 over 16. The length is 2 * radius + 1.
    EXPECT_EQ(Math::getGaussianKernel(2), (std::vector<float>{0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f}));
    const std::vector<float> wide = Math::getGaussianKernel(65);
    ASSERT_EQ(wide.size(), 131u);
    EXPECT_NEAR(std::accumulate(wide.begin(), wide.end(), 0.0), 1.0, 1e-5);
    // Radius 65 is the largest that works. Its ends are 1 / 2^130, below the smallest normal float
    // but still representable; at 66 the middle coefficient of row 132 exceeds the largest float.
    EXPECT_EQ(wide.front(), std::ldexp(1.0f, -130));
    EXPECT_EQ(wide.back(), wide.front());
    EXPECT_GT(wide[65], 0.06f);
    const auto thrown = [](unsigned int radius) {
        return testsupport::thrownText<orvek::core::Exception>([radius] { Math::getGaussianKernel(radius); });
    };
    EXPECT_THAT(thrown(66), ::testing::EndsWith(": Error: Gaussian kernel radius 66 overflows the float range."));
    // Radii whose kernel length does not fit an unsigned int, or whose 2^-n underflows.
    EXPECT_THAT(thrown(1u << 30), ::testing::EndsWith(": Error: Gaussian kernel radius 1073741824 overflows the float range."));
    // Twice this radius plus one is 4294967297, which does not fit 32 bits, so another message is
    // expected than for 2^30, whose length 2147483649 still fits.
    EXPECT_THAT(thrown(0x80000000u), ::testing::EndsWith(": Error: Gaussian kernel radius 2147483648 is too large."));
    EXPECT_THAT(thrown(0xFFFFFFFFu), ::testing::EndsWith(": Error: Gaussian kernel radius 4294967295 is too large."));
}

TEST(MathTest, Convolution) {
    const std::vector<float> kernel{0.25f, 0.5f, 0.25f};
    struct Case {
        Image image;
        Vector dimension;
        std::vector<float> kernel;
        unsigned int channels;
        unsigned int step;
        Image expected;
    };
    const Case cases[] = {
        // Row pass rounds 63.75 and 127.5 away from zero; the single row's column pass keeps it.
        {{0, 255, 0}, Vector(3, 1), kernel, 1, 1, {64, 128, 64}},
        {{0, 255, 0}, Vector(1, 3), kernel, 1, 1, {64, 128, 64}},
        {{0, 0, 0, 0, 255, 0, 0, 0, 0}, Vector(3, 3), kernel, 1, 1, {16, 32, 16, 32, 64, 32, 16, 32, 16}},
        // The kernel is not flipped; the border pixels repeat.
        {{10, 20, 30}, Vector(3, 1), {0, 0, 1}, 1, 1, {20, 30, 30}},
        {{10, 20, 30}, Vector(1, 3), {1, 0, 0}, 1, 1, {10, 10, 20}},
        // Channels off the step copy the previous channel's result.
        {{0, 9, 255, 9, 0, 9}, Vector(3, 1), kernel, 2, 2, {64, 64, 128, 128, 64, 64}},
        {{0, 9, 255, 9, 0, 9}, Vector(3, 1), kernel, 2, 1, {64, 9, 128, 9, 64, 9}},
        // Only the low eight bits of each pass's result are kept.
        {{200}, Vector(1, 1), {2}, 1, 1, {32}},
        {{1, 2, 3}, Vector(3, 1), {}, 1, 1, {0, 0, 0}},
    };
    // Rows are filtered first, then columns, with rounding after each pass. The bright centre of
    // the 3 by 3 image becomes 64, 128, 64 in its row, and the column pass makes 32, 64, 32 of the
    // 128. For {200} with weight 2, 400 keeps 144, and then 288 keeps 32.
    for (const Case& c : cases) {
        Image image = c.image;
        Math::convolute2D(image, c.dimension, c.kernel, c.channels, c.step);
        EXPECT_EQ(image, c.expected) << c.dimension;
    }

    Image small(5);
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::convolute2D(small, Vector(3, 2), kernel, 1, 1); }), "Image buffer of 5 bytes is too small for dimension \"3 2 0 1\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::convolute2D(small, Vector(5, 1), kernel, 1, 0); }), "Invalid channel step \"0\".");
    // The rejected calls must leave the buffer as it was, so the arguments have to be checked
    // before a pixel is written.
    EXPECT_EQ(small, Image(5));
    // A row of 2^32 bytes does not wrap around to an empty row.
    Image tiny(1);
    // 268435456 is 2^28, which a float holds exactly, and 16 channels make it 2^32 bytes. In 32
    // bits that is 0, and a buffer of 1 byte would seem large enough.
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::convolute2D(tiny, Vector(268435456.0f, 1), kernel, 16, 1); }), "Invalid image row of \"4294967296\" bytes.");
}

TEST(MathTest, BoxBlur) {
    struct Case {
        Image image;
        Vector dimension;
        unsigned int radius;
        unsigned int channels;
        unsigned int step;
        Image expected;
    };
    const Case cases[] = {
        // The divisor stays 9 where the window is cut by the border.
        {Image(9, 90), Vector(3, 3), 1, 1, 1, {40, 60, 40, 60, 90, 60, 40, 60, 40}},
        {{0, 90, 180}, Vector(3, 1), 1, 1, 1, {10, 30, 30}},
        {{7, 8, 9, 10}, Vector(2, 2), 0, 1, 1, {7, 8, 9, 10}},
        {Image(18, 90), Vector(3, 3), 1, 2, 2, {40, 40, 60, 60, 40, 40, 60, 60, 90, 90, 60, 60, 40, 40, 60, 60, 40, 40}},
        {{90, 1, 90, 2, 90, 3}, Vector(3, 1), 1, 2, 1, {20, 0, 30, 1, 20, 1}},
        // Windows of 3, 4 and 2 bright pixels: 85, 113.33 and 56.67.
        {{255, 255, 255, 255, 0, 0}, Vector(3, 2), 1, 1, 1, {85, 113, 57, 85, 113, 57}},
    };
    // Each sum is divided by (2 * radius + 1) squared, and pixels beyond the border add nothing,
    // so borders darken: a corner of the 3 by 3 image has 4 * 90 / 9 = 40 and an edge 6 * 90 / 9 =
    // 60. Radius 0 leaves the image unchanged.
    for (const Case& c : cases) {
        Image image = c.image;
        Math::boxBlur(image, c.dimension, c.radius, c.channels, c.step);
        EXPECT_EQ(image, c.expected) << c.dimension << " radius " << c.radius;
    }

    Image small(5);
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::boxBlur(small, Vector(3, 2), 1, 1, 1); }), "Image buffer of 5 bytes is too small for dimension \"3 2 0 1\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::boxBlur(small, Vector(5, 1), 1, 1, 0); }), "Invalid channel step \"0\".");
    Image tiny(1);
    EXPECT_EQ(testsupport::thrownMessage([&] { Math::boxBlur(tiny, Vector(268435456.0f, 1), 1, 16, 1); }), "Invalid image row of \"4294967296\" bytes.");

    // A window far wider than the image still divides by its full area.
    for (unsigned int radius : {1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // The sum is at most 750, so dividing by the full area rounds to 0. For radius 0x80000000
        // the width 2 * radius + 1 would wrap to 1 in 32 bits, and the pixels would not come out
        // black.
        Image image{250, 250, 250};
        Math::boxBlur(image, Vector(3, 1), radius, 1, 1);
        EXPECT_EQ(image, Image(3, 0)) << "radius " << radius;
    }
}

TEST(MathTest, BoxBlurOfLargeImageStaysExact) {
    // The integral image's totals pass 2^31 here.
    const unsigned int side = 3000;
    // A row adds 3000 * 255 = 765000, so the running total passes 2^31 after 2807 rows and ends at
    // 2295000000. The pixels checked near the last corner depend on those totals.
    Image image(side * side, 255);
    Math::boxBlur(image, Vector(side, side), 2, 1, 1);
    EXPECT_EQ(image[(side - 1) * side + side - 1], 92); // 9 of 25 pixels: 91.8
    EXPECT_EQ(image[(side - 1) * side + side - 3], 153); // 15 of 25: 153
    // Two pixels in from both borders, the 5 by 5 window fits whole again, so a white image stays
    // white.
    EXPECT_EQ(image[(side - 3) * side + side - 3], 255);
    EXPECT_EQ(image[side * side / 2 + side / 2], 255);
}
