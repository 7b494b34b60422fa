/*
 * Checks Box, a pair of corners, for containment, overlap, growth, arithmetic and its text form,
 * and then the plain values of Sphere. Containment looks at z while overlap does not, so the two
 * can disagree about boxes at different heights.
 */
#include "engine/Core/Box.h"
#include "engine/Core/Sphere.h"

#include <gtest/gtest.h>

#include <sstream>

using orvek::core::Box;
using orvek::core::Sphere;
using orvek::core::Vector;

namespace {

std::string text(const Box& box) {
    std::ostringstream stream;
    stream << box;
    return stream.str();
}

} // namespace

// Both ends of each axis count as inside. The flat box runs from 0 to 0 in z, so it still holds
// points at z 0 but not (5, 5, 1).
TEST(BoxTest, ContainsIncludesFaces) {
    const Box flat(Vector(0, 0, 0), Vector(10, 10, 0));
    const Box cube(Vector(0, 0, 0), Vector(10, 10, 10));
    struct Case {
        const Box* box;
        Vector point;
        bool inside;
    };
    const Case cases[] = {
        {&flat, Vector(0, 0, 0), true},   {&flat, Vector(10, 10, 0), true}, {&flat, Vector(5, 5, 0), true},
        {&flat, Vector(5, 5, 1), false},  {&flat, Vector(-1, 5, 0), false}, {&flat, Vector(5, 11, 0), false},
        {&cube, Vector(5, 5, 5), true},   {&cube, Vector(5, 5, -1), false}, {&cube, Vector(5, 5, 11), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->contains(c.point), c.inside) << text(*c.box) << " / " << c.point;
    }
}

// Boxes that share just the corner (10, 10) intersect, while a gap on one axis is enough to part
// them: x from 11, or y up to -1. The z range from 50 to 60 plays no part against a box at z 0.
TEST(BoxTest, IntersectsInXYOnly) {
    const Box a(Vector(0, 0), Vector(10, 10));
    EXPECT_TRUE(a.intersects(Box(Vector(10, 10), Vector(20, 20))));
    EXPECT_FALSE(a.intersects(Box(Vector(11, 0), Vector(20, 10))));
    EXPECT_FALSE(a.intersects(Box(Vector(0, -5), Vector(10, -1))));
    EXPECT_TRUE(a.intersects(Box(Vector(2, 2, 50), Vector(3, 3, 60))));
    // Asked both ways round because the small box lies wholly inside the other, where a test for
    // corners of one box within the other would succeed in one direction only.
    EXPECT_TRUE(Box(Vector(2, 2, 50), Vector(3, 3, 60)).intersects(a));
}

TEST(BoxTest, IncludeAndExtents) {
    Box box(Vector(0, 0, 0), Vector(10, 10, 0));
    // Only the sides the point lies beyond move: minimum x goes to -1, maximum y to 20 and maximum
    // z to 5, and the rest stay.
    box.include(Vector(-1, 20, 5));
    EXPECT_EQ(box.getMinCorner(), Vector(-1, 0, 0));
    EXPECT_EQ(box.getMaxCorner(), Vector(10, 20, 5));

    // The width runs along y, the height along x.
    const Box rectangle(Vector(0, 0, 0), Vector(4, 3, 0));
    EXPECT_FLOAT_EQ(rectangle.getWidth2D(), 3);
    EXPECT_FLOAT_EQ(rectangle.getHeight2D(), 4);
}

// Minimum corners combine with minimum corners and maximum with maximum, in x, y and z: the sum
// has 1 + 1 = 2 and 10 + 2 = 12 for x, the difference 0 and 8.
TEST(BoxTest, CornerArithmeticKeepsThisBoxW) {
    const Box a(Vector(1, 2, 3, 5), Vector(10, 20, 30, 6));
    const Box b(Vector(1, 1, 1, 0), Vector(2, 2, 2, 0));
    const Box sum = a + b;
    EXPECT_EQ(sum.getMinCorner(), Vector(2, 3, 4, 5));
    EXPECT_EQ(sum.getMaxCorner(), Vector(12, 22, 32, 6));
    const Box difference = a - b;
    EXPECT_EQ(difference.getMinCorner(), Vector(0, 1, 2, 5));
    EXPECT_EQ(difference.getMaxCorner(), Vector(8, 18, 28, 6));
}

TEST(BoxTest, TextForms) {
    EXPECT_EQ(text(Box(Vector(0, 0, 0, 1), Vector(800, 600, 0, 1))), "0 0 0 1; 800 600 0 1");

    struct Case {
        const char* text;
        Vector minCorner;
        Vector maxCorner;
    };
    // Corners are parted by a semicolon and a space. Without the space "1 2;3 4" is one corner,
    // read as far as the 2, and the second corner stays at 0 0 0 1. A third part is ignored.
    const Case cases[] = {
        {"1 2 0 1; 3 4 0 1", Vector(1, 2, 0, 1), Vector(3, 4, 0, 1)},
        {"1 2", Vector(1, 2, 0, 1), Vector(0, 0, 0, 1)},
        {"1 2;3 4", Vector(1, 2, 0, 1), Vector(0, 0, 0, 1)},
        {"1 2; 3 4; 5 6", Vector(1, 2, 0, 1), Vector(3, 4, 0, 1)},
        {"", Vector(0, 0, 0, 1), Vector(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        const Box box{std::string(c.text)};
        EXPECT_EQ(box.getMinCorner(), c.minCorner) << c.text;
        EXPECT_EQ(box.getMaxCorner(), c.maxCorner) << c.text;
    }

    // Assignment keeps the numbers a corner's text leaves out.
    Box box(Vector(1, 1, 1, 1), Vector(2, 2, 2, 2));
    // The minimum corner gets only its x, so its other numbers stay 1; the maximum corner gets x
    // and y and keeps 2 for z and w. The constructor fills such gaps from 0 0 0 1 instead.
    box = std::string("5; 6 7");
    EXPECT_EQ(box.getMinCorner(), Vector(5, 1, 1, 1));
    EXPECT_EQ(box.getMaxCorner(), Vector(6, 7, 2, 2));

    // Fractions such as -1.5 and 0.25 are exact both in binary and in short decimal text, so the
    // round trip can be compared for equality.
    const Box original(Vector(-1.5f, 2, 0.25f, 1), Vector(100, 200, 300, 0));
    const Box copy{text(original)};
    EXPECT_EQ(copy.getMinCorner(), original.getMinCorner());
    EXPECT_EQ(copy.getMaxCorner(), original.getMaxCorner());
}

TEST(SphereTest, HoldsCenterAndRadius) {
    Sphere sphere(Vector(1, 2, 3), 4);
    EXPECT_EQ(sphere.getCenter(), Vector(1, 2, 3));
    EXPECT_EQ(sphere.getRadius(), 4.0f);
    sphere.setCenter(Vector(-1, 0, 0, 0));
    sphere.setRadius(0.5f);
    EXPECT_EQ(sphere.getCenter(), Vector(-1, 0, 0, 0));
    EXPECT_EQ(sphere.getRadius(), 0.5f);
}
