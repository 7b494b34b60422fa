/*
 * Pins down construction, text and XML forms, comparison, hashing, arithmetic and polygon handling
 * of Vector. The fourth component is mostly a passenger: arithmetic, rounding and clamping keep
 * the w of the left operand, while the cross product, homogenizing and normalizing a zero vector
 * give 1. Equality and hashing count w, but ordering does not, which matters wherever vectors are
 * keys. Many tests walk a local table of start values and expected results, and the helpers below
 * compare components and build XML input.
 */
#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"

#include <boost/functional/hash.hpp>
#include <boost/property_tree/ptree.hpp>
#include "engine/Core/XMLReader.h"
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

using orvek::core::Box;
using orvek::core::Vector;

namespace {

// Compares with the few-ulp tolerance of EXPECT_FLOAT_EQ, so results such as 0.6 need not be
// bit-exact, and -0 equals 0. The whole vector is printed with whichever component fails.
void expectVector(const Vector& actual, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(actual.getX(), x) << actual;
    EXPECT_FLOAT_EQ(actual.getY(), y) << actual;
    EXPECT_FLOAT_EQ(actual.getZ(), z) << actual;
    EXPECT_FLOAT_EQ(actual.getW(), w) << actual;
}

// Parses the text and returns a copy of its root, since the tree is local. The root has to be
// called "vector", otherwise get_child throws.
boost::property_tree::ptree element(const std::string& xml) {
    boost::property_tree::ptree tree;
    orvek::core::XMLReader::readText(xml, tree);
    return tree.get_child("vector");
}

} // namespace

TEST(VectorTest, LayoutIsFourContiguousFloats) {
    // No padding or hidden member may creep in: code that treats vectors as runs of four floats
    // depends on this size.
    static_assert(sizeof(Vector) == 4 * sizeof(float));
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The pointer constructor reads four floats from where it points, so the caller must provide
    // that many.
    const Vector second(values + 4);
    expectVector(second, 5, 6, 7, 8);
    EXPECT_EQ(second.getComponents()[3], 8.0f);
    expectVector(Vector(), 0, 0, 0, 1);
    expectVector(Vector(1, 2, 3), 1, 2, 3, 1);
}

TEST(VectorTest, ComponentAliasesAndIndices) {
    Vector v(1, 2, 3, 4);
    v.r() = 10;
    v.s() = 20;
    // The names come from different families but lead to the same four slots: r is x, s is y, v is
    // z and a is w.
    v.v() = 30;
    v.a() = 40;
    expectVector(v, 10, 20, 30, 40);
    v[2] = 7;
    v.setComponent(1, 6);
    EXPECT_EQ(v.getComponent(2), 7.0f);
    EXPECT_EQ(v[1], 6.0f);
    // Comparing addresses shows that the aliases refer to the same storage and not to equal
    // copies.
    EXPECT_EQ(&v.x(), &v.h());
    EXPECT_EQ(&v.z(), &v.b());
}

TEST(VectorTest, ReadsTextForm) {
    struct Case {
        Vector start;
        const char* text;
        Vector expected;
    };
    // Numbers are read from left to right until one is missing or unreadable, and the components
    // not reached keep their start value. "5" on (1, 2, 3, 4) gives (5, 2, 3, 4), "abc 1" changes
    // nothing, and a fifth number is ignored.
    const Case cases[] = {
        {Vector(), "1 2", Vector(1, 2, 0, 1)},
        {Vector(), "", Vector(0, 0, 0, 1)},
        {Vector(1, 2, 3, 4), "5", Vector(5, 2, 3, 4)},
        {Vector(1, 2, 3, 4), "", Vector(1, 2, 3, 4)},
        {Vector(), "1\t2\n3   4", Vector(1, 2, 3, 4)},
        {Vector(), "  -2.25 0.5 10 0 99", Vector(-2.25f, 0.5f, 10, 0)},
        {Vector(), "1e2 2.5e-1", Vector(100, 0.25f, 0, 1)},
        {Vector(9, 9, 9, 9), "abc 1", Vector(9, 9, 9, 9)},
    };
    for (const Case& c : cases) {
        Vector v = c.start;
        // This is the assignment from text, which writes over an existing vector. The constructor
        // checked below starts from (0, 0, 0, 1) instead.
        v = std::string(c.text);
        EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(Vector(std::string("1 2")), Vector(1, 2, 0, 1));
    EXPECT_EQ(Vector(std::string("")), Vector());
}

TEST(VectorTest, WritesTextForm) {
    EXPECT_EQ(Vector().toString(), "0 0 0 1");
    EXPECT_EQ(Vector(0.1f, 2, 3, 1).toString(), "0.1 2 3 1");
    EXPECT_EQ(Vector(1, 0.5f, 0, 1).toString(), "1 0.5 0 1");
    EXPECT_EQ(Vector(-2.25f, 0, 10, 1).toString(), "-2.25 0 10 1");
    // Output carries six significant digits, so a third does not survive being written and read
    // back.
    EXPECT_EQ(Vector(1.0f / 3.0f, 100, 0, 1).toString(), "0.333333 100 0 1");
    std::ostringstream stream;
    stream << Vector(1, 2, 3, 4);
    EXPECT_EQ(stream.str(), "1 2 3 4");

    // These values need few digits and are exact in binary, which is why the round trip can be
    // compared for equality.
    const Vector original(-12.5f, 0.125f, 3e6f, 0.75f);
    EXPECT_EQ(Vector(original.toString()), original);
}

TEST(VectorTest, ReadsXMLAttributesWithDefaults) {
    expectVector(Vector(element("<vector x=\"2\" z=\"3\"/>")), 2, 0, 3, 1);
    expectVector(Vector(element("<vector w=\"0.5\"/>")), 0, 0, 0, 0.5f);
    // An attribute that is no number counts as missing: y falls back to 0, and in the next line w
    // falls back to 1.
    expectVector(Vector(element("<vector x=\"1\" y=\"abc\" z=\"-4.5\"/>")), 1, 0, -4.5f, 1);
    expectVector(Vector(element("<vector w=\"x\"/>")), 0, 0, 0, 1);
    expectVector(Vector(element("<vector/>")), 0, 0, 0, 1);
}

TEST(VectorTest, EqualityUsesAllComponentsOrderingOnlyXYZ) {
    const Vector a(1, 2, 3, 1);
    const Vector b(1, 2, 3, 0);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // The two differ only in w, so they are unequal and yet neither comes before the other.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a > b);

    // Ordering is by x, then y, then z: 1 before 2 settles it although the y values point the
    // other way.
    EXPECT_TRUE(Vector(1, 5, 0, 1) < Vector(2, 0, 0, 1));
    EXPECT_TRUE(Vector(1, 5, 0, 1) < Vector(1, 6, -9, 1));
    EXPECT_FALSE(Vector(1, 6, -9, 1) < Vector(1, 5, 0, 1));
    EXPECT_TRUE(Vector(1, 5, 1, 1) < Vector(1, 5, 2, 1));
    EXPECT_TRUE(Vector(2, 0, 0, 1) > Vector(1, 5, 0, 1));
    EXPECT_FALSE(Vector(1, 5, 0, 1) > Vector(2, 0, 0, 1));

    // The set relies on ordering, so b counts as a duplicate of a and is dropped. That leaves two
    // keys, with (0, 9, 9) first.
    std::set<Vector> keys{a, b, Vector(0, 9, 9)};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.begin()->getX(), 0.0f);
}

TEST(VectorTest, HashIsBoostRangeHashOverFourComponents) {
    const Vector v(1.5f, -2, 0, 1);
    const float values[4] = {1.5f, -2, 0, 1};
    EXPECT_EQ(hash_value(v), boost::hash_range(values, values + 4));
    // boost::hash finds hash_value through the argument's namespace, which lets Vector serve as a
    // key in Boost's hashed containers.
    EXPECT_EQ(boost::hash<Vector>()(v), hash_value(Vector(1.5f, -2, 0, 1)));
    EXPECT_NE(hash_value(v), hash_value(Vector(1.5f, -2, 0, 0)));
}

TEST(VectorTest, ArithmeticCarriesLeftW) {
    EXPECT_EQ(Vector(2, 3, 4, 9) + Vector(1, 1, 1, 0), Vector(3, 4, 5, 9));
    EXPECT_EQ(Vector(2, 3, 4, 9) - Vector(1, 1, 1, 0), Vector(1, 2, 3, 9));
    EXPECT_EQ(Vector(2, 3, 4, 9) * 2.0f, Vector(4, 6, 8, 9));
    EXPECT_EQ(Vector(2, 3, 4, 9) / 2.0f, Vector(1, 1.5f, 2, 9));
    // Between two vectors * is the scalar product: 4 + 10 + 18 = 32. The product of the w values,
    // 81, is left out.
    EXPECT_FLOAT_EQ(Vector(1, 2, 3, 9) * Vector(4, 5, 6, 9), 32.0f);
    EXPECT_FLOAT_EQ(Vector(1, 2, 3, 9).getScalarProduct(Vector(4, 5, 6, 9)), 32.0f);

    Vector v(1, 2, 3, 7);
    // Traced through, x, y, z go (2, 3, 4), (2, 3, 2), (6, 9, 6), (3, 4.5, 3), while w stays 7
    // whatever the right side holds.
    v += Vector(1, 1, 1, 100);
    v -= Vector(0, 0, 2, 100);
    v *= 3.0f;
    v /= 2.0f;
    EXPECT_EQ(v, Vector(3, 4.5f, 3, 7));

    // Swapping the operands flips the sign, and w becomes 1 instead of being taken from either
    // side.
    EXPECT_EQ(Vector(1, 0, 0, 5).getCrossProduct(Vector(0, 1, 0, 5)), Vector(0, 0, 1, 1));
    EXPECT_EQ(Vector(0, 1, 0, 5).getCrossProduct(Vector(1, 0, 0, 5)), Vector(0, 0, -1, 1));
    EXPECT_FLOAT_EQ(Vector(3, 0, 4, 100).getLength(), 5.0f);
    EXPECT_FLOAT_EQ(Vector(3, 0, 4, 100).getSquareLength(), 25.0f);
}

TEST(VectorTest, InPlaceChanges) {
    // A zero vector has no direction; instead of a division by zero the result is (0, 0, 0, 1).
    expectVector(Vector(0, 0, 0, 7).normalize(), 0, 0, 0, 1);
    expectVector(Vector(3, 0, 4, 7).normalize(), 0.6f, 0, 0.8f, 7);
    // Halves round away from zero: 0.5 gives 1 and -0.5 gives -1.
    expectVector(Vector(0.5f, -0.5f, 1.5f, 0.5f).roundComponents(), 1, -1, 2, 0.5f);
    expectVector(Vector(0.5f, -0.5f, 1.2f, 0.5f).ceilComponents(), 1, -0.0f, 2, 0.5f);
    expectVector(Vector(0.5f, -0.5f, 1.2f, 0.5f).floorComponents(), 0, -1, 1, 0.5f);
    expectVector(Vector(-1, 2, -3, -4).absoluteComponents(), 1, 2, 3, -4);
    expectVector(Vector(-1, 2, -3, -4).invert(), 1, -2, 3, -4);
    expectVector(Vector(2, 4, 6, 2).homogenize(), 1, 2, 3, 1);
    // Each component moves a quarter of the way: 0 + 10 * 0.25 = 2.5 and 10 - 10 * 0.25 = 7.5.
    expectVector(Vector(0, 10, 20, 1).linearInterpolateComponents(Vector(10, 0, 20, 5), 0.25f), 2.5f, 7.5f, 20, 1);
    expectVector(Vector(1, 5, 3, 1).maxComponents(Vector(2, 4, 3, 9)), 2, 5, 3, 1);
    expectVector(Vector(1, 5, 3, 1).minComponents(Vector(2, 4, 3, 9)), 1, 4, 3, 1);
}

TEST(VectorTest, ScalesProportionallyWithoutGrowing) {
    struct Case {
        Vector start;
        Vector limit;
        Vector expected;
    };
    // The smaller of the x and y ratios scales all three components, by magnitude: (-4, 8) in (2,
    // 2) allows 2/4 and 2/8, so 0.25 gives (-1, 2). A vector that fits is not enlarged. A limit of
    // zero or less sets no bound, so the last row stays unchanged.
    const Case cases[] = {
        {Vector(4, 2, 0), Vector(2, 2, 0), Vector(2, 1, 0)},
        {Vector(1, 1, 0), Vector(2, 2, 0), Vector(1, 1, 0)},
        {Vector(-4, 8, 0), Vector(2, 2, 0), Vector(-1, 2, 0)},
        {Vector(10, 40, 5), Vector(20, 20, 0), Vector(5, 20, 2.5f)},
        {Vector(10, 40, 5), Vector(0, -1, 0), Vector(10, 40, 5)},
    };
    for (const Case& c : cases) {
        Vector v = c.start;
        EXPECT_EQ(v.scaleProportionally(c.limit), c.expected) << c.start << " in " << c.limit;
    }
}

TEST(VectorTest, ClampsToBox) {
    const Box box(Vector(0, 0, 0), Vector(1, 1, 1));
    EXPECT_EQ(Vector(2, -1, 0.5f, 7).clampToBox(box), Vector(1, 0, 0.5f, 7));
    EXPECT_EQ(Vector(0.5f, 0.25f, 1, 7).clampToBox(box), Vector(0.5f, 0.25f, 1, 7));
}

TEST(VectorTest, InsideTestUsesOnlyConsecutiveEdges) {
    // The closed list repeats its first corner, which supplies the bottom edge from (1, 0) to (0,
    // 0). The test joins only neighbours in the list, so the open one has no bottom edge.
    const std::vector<Vector> closed{Vector(0, 0), Vector(0, 1), Vector(1, 1), Vector(1, 0), Vector(0, 0)};
    const std::vector<Vector> open{Vector(0, 0), Vector(0, 1), Vector(1, 1), Vector(1, 0)};
    struct Case {
        const std::vector<Vector>* polygon;
        Vector point;
        bool inside;
    };
    const std::vector<Vector> none;
    const std::vector<Vector> single{Vector(5, 5)};
    // A point is inside unless it lies on the outer side of some edge, and points on an edge count
    // as inside. With no corner or a single one there is no edge to fail, so any point passes.
    // (0.5, -1) passes the open list because the edge it would violate is absent.
    const Case cases[] = {
        {&none, Vector(100, 100), true},
        {&single, Vector(100, 100), true},
        {&closed, Vector(0.5f, 0.5f), true},
        {&closed, Vector(1, 0.5f), true},
        {&closed, Vector(0, 0), true},
        {&closed, Vector(1.5f, 0.5f), false},
        {&closed, Vector(0.5f, -1), false},
        {&closed, Vector(0.5f, 1.5f), false},
        {&open, Vector(0.5f, -1), true},
        {&open, Vector(-0.5f, 0.5f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.point.isXYInsidePolygon(*c.polygon), c.inside) << c.point;
    }
}

TEST(VectorTest, ClampsOntoPolygon) {
    const std::vector<Vector> closed{Vector(0, 0), Vector(0, 1), Vector(1, 1), Vector(1, 0), Vector(0, 0)};
    // Only x and y are moved onto the edge; z and w come through unchanged.
    expectVector(Vector(1.5f, 0.5f, 3, 2).clampXYToPolygon(closed), 1, 0.5f, 3, 2);
    expectVector(Vector(0.5f, 0.5f, 3, 2).clampXYToPolygon(closed), 0.5f, 0.5f, 3, 2);
    // Outside two edges: first onto the top edge's line, then onto the right one's.
    expectVector(Vector(2, 3).clampXYToPolygon(closed), 1, 1, 0, 1);
    // The projection is onto the edge's line, not limited to the edge.
    const std::vector<Vector> edge{Vector(0, 0), Vector(0, 1)};
    expectVector(Vector(-1, 5).clampXYToPolygon(edge), 0, 5, 0, 1);
    // The edge's z extent takes part in the divisor.
    const std::vector<Vector> slanted{Vector(0, 0, 0), Vector(0, 1, 1)};
    // Measured from the edge's start, the point gives a product of 1 with the edge (0, 1, 1),
    // whose squared length is 2. The factor 0.5 puts y at 0.5, where a divisor from x and y alone
    // would give 1.
    expectVector(Vector(-1, 1).clampXYToPolygon(slanted), 0, 0.5f, 0, 1);
    expectVector(Vector(-1, 1).clampXYToPolygon(std::vector<Vector>{Vector(0, 0)}), -1, 1, 0, 1);
}
