#pragma once

// Four-dimensional linear algebra in double precision: 4x4 maps acting on
// column vectors, stored by columns.

class Matrix4x4;
class LinearMapR4;

// Storage shared by every 4x4 map: sixteen doubles by columns, entry mij in
// row i and column j. Nothing else is stored, so the address of m11 is the
// address of sixteen doubles in column order.
class Matrix4x4 {
public:
    double m11, m21, m31, m41;
    double m12, m22, m32, m42;
    double m13, m23, m33, m43;
    double m14, m24, m34, m44;

    static const Matrix4x4 Identity;

    // Leaves the entries unset.
    Matrix4x4() = default;
    // The sixteen entries in column order: a1..a4 are column 1, a13..a16 column 4.
    Matrix4x4(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
              double a8, double a9, double a10, double a11, double a12, double a13, double a14,
              double a15, double a16);

    // The same as the sixteen-entry constructor.
    void Set(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
             double a8, double a9, double a10, double a11, double a12, double a13, double a14,
             double a15, double a16);
    void SetZero();
    void SetIdentity();

    // Writes the sixteen entries to out[0..15] in column order, rounded to float:
    // the layout glUniformMatrix4fv takes with transpose false.
    void CopyToFloats(float* out) const;
};

// The general 4x4 map. Default-constructed it is the zero map.
class LinearMapR4 : public Matrix4x4 {
public:
    LinearMapR4();
    LinearMapR4(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                double a8, double a9, double a10, double a11, double a12, double a13, double a14,
                double a15, double a16);
    // Copies the entries of any 4x4 map, for instance to treat a rotation map
    // as a general one.
    LinearMapR4(const Matrix4x4& A);

    // Becomes the translation by (x, y, z), whatever it held before; returns the map.
    LinearMapR4& SetTranslation(double x, double y, double z);

    // Becomes the orthographic projection of the box, whatever it held before:
    // x = left goes to -1 and right to +1, y = bottom to -1 and top to +1,
    // z = near to +1 and z = far to -1 (near and far are z coordinates).
    // Returns the map. Equal bounds give infinite or NaN entries.
    LinearMapR4& SetOrthographic(double left, double right, double bottom, double top,
                                 double near, double far);
};
