/*
 * Pins down the conventions of matrices and quaternions. Matrices are built and printed row by
 * row, but their single index runs down the columns, and vectors are columns that stand on the
 * right of a product. The quaternion tests go through matrices and back, so they rest on the
 * layout that the first tests establish. Rounded results go through expectNear or
 * expectSameRotation, since roots and angles are not exact in float.
 */
#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Quaternion.h"
#include "tests/engine/Core/MathsTesting.h"

#include <boost/property_tree/ptree.hpp>
#include "engine/Core/XMLReader.h"
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using orvek::core::Math;
using orvek::core::Matrix;
using orvek::core::Quaternion;
using orvek::core::Vector;

namespace {

// The entries all differ, so a swapped row and column shows: the entry at row r and column c is 4r
// + c + 1.
const Matrix SEQUENCE(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);


// Equal up to sign, since q and -q are the same rotation.
void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    // For unit quaternions the four-component dot product is 1 when both are equal and -1 when one
    // is the negative of the other, so its sign tells which of the two to compare with.
    const float dot = actual.getX() * expected.getX() + actual.getY() * expected.getY() +
                      actual.getZ() * expected.getZ() + actual.getW() * expected.getW();
    const float sign = dot < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], sign * expected[i], 1e-5f)
            << "(" << actual.getX() << " " << actual.getY() << " " << actual.getZ() << " " << actual.getW() << ")";
    }
}

} // namespace

TEST(MatrixTest, StoresColumnsTakesRows) {
    EXPECT_EQ(SEQUENCE.getEntry(0, 1), 2);
    EXPECT_EQ(SEQUENCE.getEntry(1, 0), 5);
    // Index 1 is row 1 of column 0, hence 5 and not 2. Component 12 opens the fourth column, hence
    // 4.
    EXPECT_EQ(SEQUENCE[1], 5);
    EXPECT_EQ(SEQUENCE.getComponents()[12], 4);
    EXPECT_EQ(SEQUENCE.getTranslation(), Vector(4, 8, 12, 16));
    EXPECT_EQ(SEQUENCE.getColumn(0), Vector(1, 5, 9, 13));
    EXPECT_EQ(SEQUENCE.getRow(2), Vector(9, 10, 11, 12));
    EXPECT_EQ(SEQUENCE.toString(), "1 2 3 4; 5 6 7 8; 9 10 11 12; 13 14 15 16");
    std::ostringstream stream;
    stream << Matrix();
    EXPECT_EQ(stream.str(), "1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1");

    Matrix m;
    m.setRow(1, Vector(1, 2, 3, 4));
    // The column is set after the row and overwrites their shared entry: row 1 ends in 8, not 4.
    m.setColumn(3, Vector(7, 8, 9, 10));
    EXPECT_EQ(m, Matrix(1, 0, 0, 7, 1, 2, 3, 8, 0, 0, 1, 9, 0, 0, 0, 10));
    m.setEntry(3, 0, -1);
    EXPECT_EQ(m[3], -1);
    m.setEmpty();
    EXPECT_EQ(m, Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    m.setIdentity();
    EXPECT_EQ(m, Matrix());
    EXPECT_NE(m, SEQUENCE);
}

TEST(MatrixTest, RotationPartKeepsTheUpperBlock) {
    // The last column and the last row are replaced by those of the identity, so both the
    // translation and the bottom row are dropped.
    EXPECT_EQ(SEQUENCE.getRotation(), Matrix(1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 0, 0, 0, 1));
}

TEST(MatrixTest, MultipliesColumnVectors) {
    EXPECT_EQ(SEQUENCE * Vector(1, 0, 0, 0), Vector(1, 5, 9, 13));
    EXPECT_EQ(SEQUENCE * Vector(1, 1, 1, 1), Vector(10, 26, 42, 58));
    EXPECT_EQ(Matrix() * Vector(1, 2, 3, 4), Vector(1, 2, 3, 4));
    const Matrix translation = Math::getTranslation(Vector(5, 6, 7));
    // With w = 0 the vector is a direction and ignores the translation; with w = 1 it is a point
    // and moves.
    EXPECT_EQ(translation * Vector(1, 2, 3, 0), Vector(1, 2, 3, 0));
    EXPECT_EQ(translation * Vector(1, 2, 3, 1), Vector(6, 8, 10, 1));
}

TEST(MatrixTest, ProductOrderAndCompoundOrder) {
    const Matrix a = Math::getTranslation(Vector(1, 0, 0));
    const Matrix b = Math::getScale(Vector(2, 2, 2));
    const Vector point(1, 0, 0, 1);
    // The right factor acts first: a * b doubles 1 to 2 and then moves it to 3, while b * a moves
    // 1 to 2 and then doubles it to 4.
    EXPECT_EQ((a * b) * point, Vector(3, 0, 0, 1));
    EXPECT_EQ((b * a) * point, Vector(4, 0, 0, 1));

    Matrix c = a;
    // The compound form puts its operand on the left, so c *= b means c = b * a and applies b
    // last. Replacing it with c = c * b would change the result from 4 to 3.
    c *= b;
    EXPECT_EQ(c * point, Vector(4, 0, 0, 1));
    EXPECT_EQ(c, b * a);

    const Matrix other(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 0, 0, 4, 0, 1);
    // The first entry is 1*2 + 2*0 + 3*1 + 4*0 = 5, the one beside it 1*0 + 2*1 + 3*0 + 4*4 = 18.
    EXPECT_EQ(SEQUENCE * other,
              Matrix(5, 18, 1, 10, 17, 38, 5, 26, 29, 58, 9, 42, 41, 78, 13, 58));
    Matrix self = SEQUENCE;
    // Source and destination are the same object here, so no entry may be overwritten while the
    // product still needs its old value.
    self *= self;
    EXPECT_EQ(self, SEQUENCE * SEQUENCE);
}

TEST(MatrixTest, TransposeAndInverse) {
    const Matrix transposed(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
    EXPECT_EQ(SEQUENCE.getTranspose(), transposed);
    Matrix m = SEQUENCE;
    // The call changes m itself as well as returning the result, which is why a second call gives
    // the start value back.
    EXPECT_EQ(m.transpose(), transposed);
    EXPECT_EQ(m.transpose(), SEQUENCE);

    EXPECT_EQ(Math::getTranslation(Vector(1, 2, 3)).getInverse(), Math::getTranslation(Vector(-1, -2, -3)));
    expectNear(Math::getScale(Vector(2, 4, 8)).getInverse(), Math::getScale(Vector(0.5f, 0.25f, 0.125f)));

    // Uneven scaling and a translation keep the inverse from being a mere transpose. The product
    // is checked from both sides.
    const Matrix general = Math::getTransformation(Vector(3, -2, 5), Vector(30, 45, 60)) *
                           Math::getScale(Vector(2, 3, 0.5f));
    expectNear(general * general.getInverse(), Matrix(), 1e-5f);
    expectNear(general.getInverse() * general, Matrix(), 1e-5f);

    Matrix zero;
    zero.setEmpty();
    // A singular matrix is inverted without an exception; the caller has to notice that the
    // entries are infinite or NaN.
    const Matrix inverse = zero.getInverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(std::isfinite(inverse[i]));
    }
}

TEST(QuaternionTest, MatrixOfQuaternion) {
    EXPECT_EQ(Matrix(Quaternion()), Matrix());
    EXPECT_EQ(Matrix(Quaternion(0, 0, 0, 1)), Matrix());
    const float half = std::sqrt(0.5f);
    // A turn by 90 degrees stores the sine and cosine of half the angle, 45 degrees, and both are
    // about 0.7071. The resulting matrix takes the x axis to the y axis.
    const Quaternion quarterZ(0, 0, half, half);
    expectNear(Matrix(quarterZ), Matrix(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    expectNear(Matrix(quarterZ), Math::getRotation(Vector(0, 0, 90)));
    // A half turn about x.
    EXPECT_EQ(Matrix(Quaternion(1, 0, 0, 0)), Matrix(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1));
}

TEST(QuaternionTest, RoundTripsThroughMatrix) {
    const float half = std::sqrt(0.5f);
    const float third = 1.0f / std::sqrt(3.0f);
    // The rotation block of a unit quaternion has trace 4w*w - 1: w = 0.5 gives 0, and w of about
    // 0.141 gives about -0.92. The case with a negative w may come back with all signs flipped,
    // which expectSameRotation accepts.
    const Quaternion cases[] = {
        Quaternion(0, 0, 0, 1),
        Quaternion(0, 0, half, half),
        Quaternion(half, 0, 0, -half),
        Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
        Quaternion(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f),
        // Half turns: the trace is -1 and the largest diagonal entry picks the axis.
        Quaternion(1, 0, 0, 0),
        Quaternion(0, 1, 0, 0),
        Quaternion(0, 0, 1, 0),
        Quaternion(half, half, 0, 0),
        Quaternion(0, half, -half, 0),
        Quaternion(third, third, third, 0),
        // Near half turns, with a negative trace.
        Quaternion(0.99f, 0, 0, std::sqrt(1 - 0.99f * 0.99f)),
        Quaternion(0, 0.6f, 0.8f, 0),
    };
    for (const Quaternion& q : cases) {
        expectSameRotation(Quaternion(Matrix(q)), q);
    }
}

TEST(QuaternionTest, ReadsOnlyTheRotationBlock) {
    Matrix m = Math::getRotation(Vector(0, 0, 1), 90);
    // A translation in the last column must not leak into the quaternion.
    m.setColumn(3, Vector(10, 20, 30, 1));
    const float half = std::sqrt(0.5f);
    expectSameRotation(Quaternion(m), Quaternion(0, 0, half, half));
}

TEST(QuaternionTest, RotatesVectors) {
    const float half = std::sqrt(0.5f);
    // Only x, y and z are rotated; w passes through, be it 1, 0 or 7.
    expectNear(Quaternion(0, 0, half, half) * Vector(1, 0, 0, 1), Vector(0, 1, 0, 1));
    expectNear(Quaternion(0, 0, half, half) * Vector(1, 0, 0, 0), Vector(0, 1, 0, 0));
    expectNear(Quaternion(1, 0, 0, 0) * Vector(1, 2, 3, 7), Vector(1, -2, -3, 7));
    const Quaternion q(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f);
    const Vector v(1, -2, 0.5f, 1);
    expectNear(q * v, Matrix(q) * v);
}

TEST(QuaternionTest, ReadsXMLAttributesWithDefaults) {
    // Parses real XML text, so the attributes reach the constructor in the tree form that the
    // reader produces.
    const auto read = [](const std::string& xml) {
        boost::property_tree::ptree tree;
        orvek::core::XMLReader::readText(xml, tree);
        return Quaternion(tree.get_child("orientation"));
    };
    const Quaternion empty = read("<orientation/>");
    EXPECT_EQ(empty.getX(), 0);
    EXPECT_EQ(empty.getY(), 0);
    EXPECT_EQ(empty.getZ(), 0);
    EXPECT_EQ(empty.getW(), 1);
    // The absent y and the unreadable z both fall back to 0. The given values are taken as they
    // are, without scaling to unit length.
    const Quaternion some = read("<orientation x=\"0.5\" z=\"bad\" w=\"-0.25\"/>");
    EXPECT_EQ(some.getX(), 0.5f);
    EXPECT_EQ(some.getY(), 0);
    EXPECT_EQ(some.getZ(), 0);
    EXPECT_EQ(some.getW(), -0.25f);
}
