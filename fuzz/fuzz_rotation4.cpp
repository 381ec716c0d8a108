// Rotations of four-space: SetRotate, the completion of one, two or three
// columns to a rotation, ReNormalize and RotateToMap. SetRotate asserts a
// non-zero axis; the completion asserts that columns 1 and 2 are unit and
// perpendicular within its tolerances, and that the completed map has a
// determinant in (0.99, 1.01). Each condition is evaluated first, as the
// library writes it, and only inputs that pass are handed over; for a given
// column 3 that means forming column 4 and the determinant as the completion
// does.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr4.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

bool normalRange(double v)
{
    const double a = std::fabs(v);
    return a == 0.0 || (a >= 0x1p-500 && a <= 0x1p500);
}

// The whole map is written whatever it held, with the fourth row and column
// those of the identity. Doubling the axis changes no bit while nothing
// overflows or underflows: its squared length, square root and reciprocal
// scale by powers of two, and the normalised axis is the same.
void setRotate(FuzzInput& in, unsigned flags)
{
    const double c = in.bits();
    const double s = in.bits();
    const VectorR4 axis = (flags & 1) != 0 ? in.vector4() : in.boundedVector4();
    const double normSq = (axis.x * axis.x + axis.y * axis.y) + axis.z * axis.z;
    if (!(normSq > 0.0)) {
        return;
    }
    RotationMapR4 first;
    RotationMapR4 second;
    first.Set(in.map4());
    second.Set(in.map4());
    first.SetRotate(c, s, axis.x, axis.y, axis.z);
    second.SetRotate(c, s, axis.x, axis.y, axis.z);
    requireSameBits(first, second, "SetRotate writes every entry");
    requireSameBits(first.Column4(), VectorR4(0.0, 0.0, 0.0, 1.0), "SetRotate: column 4");
    require(sameBits(first.m41, 0.0) && sameBits(first.m42, 0.0) && sameBits(first.m43, 0.0),
            "SetRotate: row 4");

    if (normalRange(axis.x) && normalRange(axis.y) && normalRange(axis.z)) {
        RotationMapR4 doubled;
        doubled.SetRotate(c, s, 2.0 * axis.x, 2.0 * axis.y, 2.0 * axis.z);
        requireSameBits(doubled, first, "SetRotate with the axis doubled");
    }
}

bool columnsAccepted(const Matrix4x4& m)
{
    const VectorR4 c1 = m.Column1();
    const VectorR4 c2 = m.Column2();
    return c1.Norm() < 1.0001 && c1.Norm() > 0.9999 && c2.Norm() < 1.0001 && c2.Norm() > 0.9999 &&
           (c1 ^ c2) < 0.001 && (c1 ^ c2) > -0.001;
}

// Column 4 as the completion forms it from columns 1 to 3, and the test on
// the determinant of the completed map.
bool completionAccepted(const RotationMapR4& m)
{
    const double x1 = m.m11, y1 = m.m21, z1 = m.m31, w1 = m.m41;
    const double x2 = m.m12, y2 = m.m22, z2 = m.m32, w2 = m.m42;
    const double x3 = m.m13, y3 = m.m23, z3 = m.m33, w3 = m.m43;
    const double p12 = x1 * y2 - x2 * y1;
    const double p13 = x1 * z2 - x2 * z1;
    const double p14 = x1 * w2 - x2 * w1;
    const double p23 = y1 * z2 - y2 * z1;
    const double p24 = y1 * w2 - y2 * w1;
    const double p34 = z1 * w2 - z2 * w1;
    LinearMapR4 completed(m);
    completed.SetColumn4(((-y3) * p34 + z3 * p24) - w3 * p23, (x3 * p34 - z3 * p14) + w3 * p13,
                         ((-x3) * p24 + y3 * p14) - w3 * p12, (x3 * p23 - y3 * p13) + z3 * p12);
    const double det = completed.Determinant();
    return 0.99 < det && det < 1.01;
}

// A unit u1 near the tolerance (or arbitrary, flag bit 0) and u2 made
// perpendicular to it, normalised, then given a fuzzed length near 1 and a
// component along u1 near the tolerance on their dot product.
void completionColumns(FuzzInput& in, unsigned flags, VectorR4& u1, VectorR4& u2)
{
    u1 = (flags & 1) != 0 ? in.vector4() : in.unitVector4();
    u2 = (flags & 2) != 0 ? in.vector4() : ProjectPerpUnitDiff(in.boundedVector4(), u1);
    u2.Normalize();
    const int k = static_cast<int>(in.byte() % 31) - 15;
    const int j = static_cast<int>(in.byte() % 31) - 15;
    u2 = (1.0 + k * 1e-5) * u2 + (j * 1e-4) * u1;
}

// numGiven as a byte picks it: 0 to 3, or values the completion treats as 3.
int numGivenFrom(std::uint8_t b)
{
    const int values[] = {0, 1, 2, 3, -1, 4, 7, 1000};
    return values[b % std::size(values)];
}

// With one column the second is (-y1, x1, -w1, z1); columns 3 and 4 are
// made from the first two, so what they held does not matter; handing back
// the column 3 so made gives the same map; every numGiven other than 0, 1
// and 2 keeps three columns, and 0 gives the identity whatever the map held.
void completion(FuzzInput& in, unsigned flags)
{
    VectorR4 u1;
    VectorR4 u2;
    completionColumns(in, flags, u1, u2);
    const int numGiven = numGivenFrom(in.byte());

    RotationMapR4 zero;
    zero.Set(in.map4());
    CompleteRotationColumns(0, zero);
    requireSameBits(zero, RotationMapR4(), "CompleteRotationColumns(0) gives the identity");

    RotationMapR4 one;
    one.Set(in.map4());
    RotationMapR4 permuted = one;
    permuted.SetColumn1(u1);
    permuted.SetColumn2(-u1.y, u1.x, -u1.w, u1.z);
    if (columnsAccepted(permuted)) {
        RotationMapR4 other;
        other.Set(in.map4());
        CompleteRotation(u1, one);
        CompleteRotation(u1, other);
        requireSameBits(other, one, "CompleteRotation(u1) ignores the other columns");
        RotationMapR4 fromTwo;
        CompleteRotation(u1, permuted.Column2(), fromTwo);
        requireSameValues(fromTwo, one, "CompleteRotation(u1) against two columns");
    }

    RotationMapR4 two;
    two.Set(in.map4());
    two.SetColumn1(u1);
    two.SetColumn2(u2);
    if (!columnsAccepted(two)) {
        return;
    }
    RotationMapR4 other;
    other.Set(in.map4());
    CompleteRotation(u1, u2, two);
    CompleteRotation(u1, u2, other);
    requireSameBits(other, two, "CompleteRotation(u1, u2) ignores columns 3 and 4");
    RotationMapR4 three;
    CompleteRotation(u1, u2, two.Column3(), three);
    requireSameValues(three, two, "CompleteRotation with the column 3 it made");

    // Column 3: from the completion, negated, its column 4, or arbitrary.
    RotationMapR4 given = two;
    switch ((flags >> 2) & 3) {
    case 1:
        given.SetColumn3(-1.0 * two.Column3());
        break;
    case 2:
        given.SetColumn3(two.Column4());
        break;
    case 3:
        given.SetColumn3(in.vector4());
        break;
    default:
        break;
    }
    if (numGiven == 0 || numGiven == 1 || numGiven == 2 || !completionAccepted(given)) {
        return;
    }
    RotationMapR4 byNumGiven = given;
    RotationMapR4 byThree = given;
    CompleteRotationColumns(numGiven, byNumGiven);
    CompleteRotationColumns(3, byThree);
    requireSameValues(byNumGiven, byThree, "CompleteRotationColumns keeps three columns");
    requireSameBits(byThree.Column3(), given.Column3(), "three given columns keep column 3");
}

// NormalizeApprox scales by 1 - (n - 1)·0.5, n the squared length summed in
// order; ReNormalize runs on anything.
void reNormalize(FuzzInput& in, unsigned /*flags*/)
{
    double x = in.bits();
    double y = in.bits();
    double z = in.bits();
    double w = in.bits();
    const double n = ((x * x + y * y) + z * z) + w * w;
    const double f = 1.0 - (n - 1.0) * 0.5;
    const VectorR4 expected(x * f, y * f, z * f, w * f);
    NormalizeApprox(x, y, z, w);
    requireSameValues(VectorR4(x, y, z, w), expected, "NormalizeApprox");

    RotationMapR4 R;
    R.Set(in.map4());
    R.ReNormalize();
}

// How far a value is from a rotation: the largest error of the columns'
// lengths and dot products, and of the determinant, against 1 and 0.
double rotationError(const Matrix4x4& R)
{
    const VectorR4 c[4] = {R.Column1(), R.Column2(), R.Column3(), R.Column4()};
    double worst = std::fabs(LinearMapR4(R).Determinant() - 1.0);
    for (int i = 0; i < 4; ++i) {
        for (int j = i; j < 4; ++j) {
            const double want = i == j ? 1.0 : 0.0;
            worst = std::fmax(worst, std::fabs((c[i] ^ c[j]) - want));
        }
    }
    return worst;
}

bool nearUnit(const VectorR4& v)
{
    return std::fabs(v.NormSq() - 1.0) < 1e-12;
}

// For unit vectors RotateToMap gives a rotation (orthonormal columns,
// determinant 1) that takes fromVec to toVec, each within a bound that grows
// with the vectors' own distance from unit length; a vector
// turned to itself gives the identity. For vectors on opposite sides the
// plane of the turn is found from a small difference, so the bound grows as
// the sine of the angle shrinks, and below a sine of 1e-8 nothing is checked
// (for toVec = -fromVec with a squared length one unit off 1 the map is not a
// rotation at all). Any other input only has to run.
void rotateToMap(FuzzInput& in, unsigned flags)
{
    const VectorR4 from = (flags & 1) != 0 ? in.vector4() : in.unitVector4();
    VectorR4 to;
    switch ((flags >> 1) & 3) {
    case 1:
        to = in.unitVector4();
        break;
    case 2:
        to = from;
        break;
    case 3:
        to = -1.0 * from;
        break;
    default:
        to = in.vector4();
        break;
    }
    const RotationMapR4 R = RotateToMap(from, to);

    if (nearUnit(from) && nearUnit(to)) {
        const double cosAngle = from ^ to;
        const double sinAngle = (to - cosAngle * from).Norm();
        if (cosAngle >= 0.0 || sinAngle > 1e-8) {
            const double lengths = std::fabs(from.NormSq() - 1.0) + std::fabs(to.NormSq() - 1.0);
            const double bound =
                (64 * DBL_EPSILON + 8 * lengths) * (cosAngle < 0.0 ? 1.0 + 4.0 / sinAngle : 1.0);
            require(rotationError(R) < bound, "RotateToMap gives a rotation");
            const VectorR4 turned =
                ((from.x * R.Column1() + from.y * R.Column2()) + from.z * R.Column3()) +
                from.w * R.Column4();
            require((turned - to).Norm() < bound, "RotateToMap takes fromVec to toVec");
        }
    }

    if (std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z) &&
        std::isfinite(from.w)) {
        requireSameBits(RotateToMap(from, from), RotationMapR4(), "RotateToMap(f, f)");
    }
}

const FuzzCase cases[] = {setRotate, completion, reNormalize, rotateToMap};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
