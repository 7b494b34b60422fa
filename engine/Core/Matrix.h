#pragma once

#include "engine/Core/Vector.h"

#include <iosfwd>
#include <string>

namespace orvek::core {

class Quaternion;

// A 4x4 float matrix acting on column vectors (a point p is transformed as M * p).
// The 16 entries are stored column by column: entry (row r, column c) is element
// 4 * c + r, so elements 12 to 14 hold the translation.
class Matrix {
public:
    // The identity.
    Matrix();
    // The 16 entries given row by row.
    Matrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20, float m21,
           float m22, float m23, float m30, float m31, float m32, float m33);
    // The rotation matrix of a (unit) quaternion.
    Matrix(const Quaternion& quaternion);

    float operator[](int index) const { return elements[index]; }
    float& operator[](int index) { return elements[index]; }
    float getEntry(unsigned int row, unsigned int column) const { return elements[4 * column + row]; }
    void setEntry(unsigned int row, unsigned int column, float value) { elements[4 * column + row] = value; }
    Vector getColumn(unsigned int column) const;
    void setColumn(unsigned int column, const Vector& vector);
    Vector getRow(unsigned int row) const;
    void setRow(unsigned int row, const Vector& vector);
    const float* getComponents() const { return elements; }

    // Column 3; its w is the bottom-right entry.
    Vector getTranslation() const { return getColumn(3); }
    // The upper-left 3x3 block, the rest of column 3 and row 3 zero, entry (3, 3) one.
    Matrix getRotation() const;

    void setEmpty();
    void setIdentity();

    // M * v over all four components.
    Vector operator*(const Vector& vector) const;
    // This matrix times b: b is applied first.
    Matrix operator*(const Matrix& b) const;
    // Multiplies from the left: a *= b makes a the product b * a.
    Matrix& operator*=(const Matrix& b);

    bool operator==(const Matrix& other) const;
    bool operator!=(const Matrix& other) const { return !(*this == other); }

    Matrix getTranspose() const;
    Matrix& transpose();
    // The adjugate divided by the determinant; a singular matrix gives
    // non-finite entries.
    Matrix getInverse() const;

    // The four rows in the vector text form, joined by "; ".
    std::string toString() const;

private:
    float elements[16];
};

std::ostream& operator<<(std::ostream& stream, const Matrix& matrix);

} // namespace orvek::core
