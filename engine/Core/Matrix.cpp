/*
 * Implements a 4 by 4 float matrix for transforming column vectors, kept as sixteen floats column
 * by column, so the entry at a row and column sits at elements[4 * column + row]. The
 * constructors, the row and column accessors and both products rely on this one layout, and
 * changing it would mean changing them together. Products go through a shared helper, but the two
 * operators pass their operands in opposite order. Inversion and transposition read the sixteen
 * values directly or through the entry accessors, and text output goes row by row.
 */
#include "engine/Core/Matrix.h"

#include "engine/Core/Quaternion.h"

#include <ostream>

namespace orvek::core {

Matrix::Matrix() : elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

// Arguments are written row by row, as a matrix appears on paper, while the initializer reorders
// them into columns. The fourth argument, m03, therefore lands in elements[12].
Matrix::Matrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
               float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : elements{m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33} {}

// The formulas assume a quaternion of length 1; any other length gives a matrix that is not a pure
// rotation. With x = y = 0 and z = w = 0.7071, zz and wz are both 0.5, so the first column becomes
// (0, 1, 0): a quarter turn that takes the x axis to the y axis.
Matrix::Matrix(const Quaternion& q) {
    const float x = q.getX();
    const float y = q.getY();
    const float z = q.getZ();
    const float w = q.getW();
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float xy = x * y;
    const float xz = x * z;
    const float yz = y * z;
    const float wx = w * x;
    const float wy = w * y;
    const float wz = w * z;

    setEntry(0, 0, 1.0f - 2.0f * (yy + zz));
    setEntry(0, 1, 2.0f * (xy - wz));
    setEntry(0, 2, 2.0f * (xz + wy));
    setEntry(0, 3, 0.0f);
    setEntry(1, 0, 2.0f * (xy + wz));
    setEntry(1, 1, 1.0f - 2.0f * (xx + zz));
    setEntry(1, 2, 2.0f * (yz - wx));
    setEntry(1, 3, 0.0f);
    setEntry(2, 0, 2.0f * (xz - wy));
    setEntry(2, 1, 2.0f * (yz + wx));
    setEntry(2, 2, 1.0f - 2.0f * (xx + yy));
    setEntry(2, 3, 0.0f);
    setEntry(3, 0, 0.0f);
    setEntry(3, 1, 0.0f);
    setEntry(3, 2, 0.0f);
    setEntry(3, 3, 1.0f);
}

Vector Matrix::getColumn(unsigned int column) const {
    // A column is four adjacent floats, so a pointer to its first one is enough; a row is spread
    // out in steps of four and has to be gathered singly. The column must be below 4.
    return Vector(&elements[4 * column]);
}

void Matrix::setColumn(unsigned int column, const Vector& vector) {
    for (unsigned int row = 0; row < 4; ++row) {
        elements[4 * column + row] = vector.getComponent(row);
    }
}

Vector Matrix::getRow(unsigned int row) const {
    return Vector(elements[row], elements[4 + row], elements[8 + row], elements[12 + row]);
}

void Matrix::setRow(unsigned int row, const Vector& vector) {
    for (unsigned int column = 0; column < 4; ++column) {
        elements[4 * column + row] = vector.getComponent(column);
    }
}

// Keeps the upper left 3 by 3 block as it is, including any scale in it. The last row and column
// stay those of the identity, which drops the translation.
Matrix Matrix::getRotation() const {
    Matrix result;
    for (unsigned int column = 0; column < 3; ++column) {
        for (unsigned int row = 0; row < 3; ++row) {
            result.setEntry(row, column, getEntry(row, column));
        }
    }
    return result;
}

void Matrix::setEmpty() {
    for (float& element : elements) {
        element = 0.0f;
    }
}

void Matrix::setIdentity() {
    *this = Matrix();
}

// The vector's fourth component decides whether column 3 counts: with a translation of (5, 0, 0),
// the point (1, 2, 3, 1) becomes (6, 2, 3, 1), while (1, 2, 3, 0) is unchanged.
Vector Matrix::operator*(const Vector& vector) const {
    Vector result;
    for (unsigned int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (unsigned int column = 0; column < 4; ++column) {
            sum += elements[4 * column + row] * vector.getComponent(column);
        }
        result.setComponent(row, sum);
    }
    return result;
}

namespace {

// result = a * b, all three in column-major storage.
void multiply(const float* a, const float* b, float* result) {
    // The result must not overlap either operand, because entries are written while later sums
    // still read a and b.
    for (unsigned int column = 0; column < 4; ++column) {
        for (unsigned int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (unsigned int k = 0; k < 4; ++k) {
                sum += a[4 * k + row] * b[4 * column + k];
            }
            result[4 * column + row] = sum;
        }
    }
}

} // namespace

Matrix Matrix::operator*(const Matrix& b) const {
    Matrix result;
    multiply(elements, b.elements, result.elements);
    return result;
}

// Multiplies from the left: this becomes b * this, not this * b, so successive calls append
// transformations in the order they are applied to a vector. Starting from a scale by 2, *= with a
// translation by 5 takes x = 1 to 7, whereas scale * translation would take it to 12.
Matrix& Matrix::operator*=(const Matrix& b) {
    // The product is built aside because this matrix is also an operand.
    float product[16];
    multiply(b.elements, elements, product);
    for (int i = 0; i < 16; ++i) {
        elements[i] = product[i];
    }
    return *this;
}

// Compares exactly, without a tolerance, so results that differ only by rounding are unequal, and
// a matrix holding a NaN is unequal even to itself.
bool Matrix::operator==(const Matrix& other) const {
    for (int i = 0; i < 16; ++i) {
        if (elements[i] != other.elements[i]) {
            return false;
        }
    }
    return true;
}

Matrix Matrix::getTranspose() const {
    Matrix result(*this);
    result.transpose();
    return result;
}

Matrix& Matrix::transpose() {
    for (unsigned int row = 0; row < 4; ++row) {
        // Starting right of the diagonal swaps each pair once; starting at 0 would swap every pair
        // twice and restore the original.
        for (unsigned int column = row + 1; column < 4; ++column) {
            const float value = getEntry(row, column);
            setEntry(row, column, getEntry(column, row));
            setEntry(column, row, value);
        }
    }
    return *this;
}

// Divides the adjugate by the determinant, so the matrix must be invertible: a determinant of 0
// makes the reciprocal infinite and leaves infinite or NaN entries. For a scale by (2, 4, 5),
// inv[0] is first 4 * 5 * 1 = 20, the determinant is 40, and the final entry is 0.5.
Matrix Matrix::getInverse() const {
    const float* m = elements;
    Matrix result;
    float* inv = result.elements;

    // The adjugate: every entry is its cofactor written out as six triple products.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // Expands along the first column, reusing the cofactors in the adjugate's first row. This has
    // to happen before the loop below scales them.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const float reciprocal = 1.0f / determinant;
    for (int i = 0; i < 16; ++i) {
        inv[i] *= reciprocal;
    }
    return result;
}

std::string Matrix::toString() const {
    return getRow(0).toString() + "; " + getRow(1).toString() + "; " + getRow(2).toString() + "; " +
           getRow(3).toString();
}

std::ostream& operator<<(std::ostream& stream, const Matrix& matrix) {
    return stream << matrix.toString();
}

} // namespace orvek::core
