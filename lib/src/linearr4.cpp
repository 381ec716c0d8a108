#include "linearr4.h"

#include "linear_assert.h"
#include "math_constants.h"

const Matrix4x4 Matrix4x4::Identity(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                                    0.0, 0.0, 0.0, 1.0);

Matrix4x4::Matrix4x4(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                     double a8, double a9, double a10, double a11, double a12, double a13,
                     double a14, double a15, double a16)
{
    Set(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16);
}

void Matrix4x4::Set(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                    double a8, double a9, double a10, double a11, double a12, double a13,
                    double a14, double a15, double a16)
{
    m11 = a1;  m21 = a2;  m31 = a3;  m41 = a4;
    m12 = a5;  m22 = a6;  m32 = a7;  m42 = a8;
    m13 = a9;  m23 = a10; m33 = a11; m43 = a12;
    m14 = a13; m24 = a14; m34 = a15; m44 = a16;
}

void Matrix4x4::SetZero()
{
    m11 = m21 = m31 = m41 = 0.0;
    m12 = m22 = m32 = m42 = 0.0;
    m13 = m23 = m33 = m43 = 0.0;
    m14 = m24 = m34 = m44 = 0.0;
}

void Matrix4x4::SetIdentity()
{
    m11 = 1.0; m21 = 0.0; m31 = 0.0; m41 = 0.0;
    m12 = 0.0; m22 = 1.0; m32 = 0.0; m42 = 0.0;
    m13 = 0.0; m23 = 0.0; m33 = 1.0; m43 = 0.0;
    m14 = 0.0; m24 = 0.0; m34 = 0.0; m44 = 1.0;
}

void Matrix4x4::CopyToFloats(float* out) const
{
    out[0] = static_cast<float>(m11);
    out[1] = static_cast<float>(m21);
    out[2] = static_cast<float>(m31);
    out[3] = static_cast<float>(m41);
    out[4] = static_cast<float>(m12);
    out[5] = static_cast<float>(m22);
    out[6] = static_cast<float>(m32);
    out[7] = static_cast<float>(m42);
    out[8] = static_cast<float>(m13);
    out[9] = static_cast<float>(m23);
    out[10] = static_cast<float>(m33);
    out[11] = static_cast<float>(m43);
    out[12] = static_cast<float>(m14);
    out[13] = static_cast<float>(m24);
    out[14] = static_cast<float>(m34);
    out[15] = static_cast<float>(m44);
}

LinearMapR4::LinearMapR4()
{
    SetZero();
}

LinearMapR4::LinearMapR4(double a1, double a2, double a3, double a4, double a5, double a6,
                         double a7, double a8, double a9, double a10, double a11, double a12,
                         double a13, double a14, double a15, double a16)
    : Matrix4x4(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16)
{
}

LinearMapR4::LinearMapR4(const Matrix4x4& A) : Matrix4x4(A) {}

LinearMapR4& LinearMapR4::SetTranslation(double x, double y, double z)
{
    m11 = 1.0; m21 = 0.0; m31 = 0.0; m41 = 0.0;
    m12 = 0.0; m22 = 1.0; m32 = 0.0; m42 = 0.0;
    m13 = 0.0; m23 = 0.0; m33 = 1.0; m43 = 0.0;
    m14 = x;   m24 = y;   m34 = z;   m44 = 1.0;
    return *this;
}

LinearMapR4& LinearMapR4::SetOrthographic(double left, double right, double bottom, double top,
                                          double near, double far)
{
    // One reciprocal per axis; the z difference runs the other way, so that
    // near maps to +1 and far to -1.
    const double sx = 1.0 / (left - right);
    const double sy = 1.0 / (bottom - top);
    const double sz = 1.0 / (far - near);

    m11 = -2.0 * sx;
    m22 = -2.0 * sy;
    m33 = -2.0 * sz;

    m14 = (left + right) * sx;
    m24 = (bottom + top) * sy;
    m34 = (near + far) * sz;
    m44 = 1.0;

    m21 = m31 = m41 = 0.0;
    m12 = m32 = m42 = 0.0;
    m13 = m23 = m43 = 0.0;
    return *this;
}
