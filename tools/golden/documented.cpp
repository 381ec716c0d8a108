/*
 * Keeps a table of small computations on the vector, matrix and rotation classes, each paired with
 * the text of the numbers it should give, and serves it to two callers. Each computation flattens
 * its results into one list of doubles, so that scalars, vectors, matrices and success flags can
 * be compared in the same way. One caller writes the computed numbers to a record without judging
 * them. The other compares them position by position with the expected text, prints what differs
 * and returns how many entries failed. The table is built afresh for each caller, and its
 * computations run only when that caller invokes them.
 */
#include "cases.h"

#include "inputs.h"
#include "math_constants.h"
#include "same_bits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

// The values the library's documentation gives for particular inputs, each
// to the last digit. An expected value is a decimal literal (compared bit for
// bit with the double it reads as), "-0" or "+0" (a zero of that sign), "0"
// (a zero of either sign, where the documentation does not say), "nan",
// "inf" or "-inf", or
// "~x" (within 4 units in the last place of x, where the documentation says
// "up to rounding"). Booleans are 1 and 0.

namespace {

using Values = std::vector<double>;

// One entry of the table. The names and expected values are plain pointers that the entry does not
// own, so they must outlive it; the string literals used here do.
struct Documented {
    const char* name;
    // Runs after table() has returned, so a stored lambda must hold by value whatever local helper
    // it uses. The length and order of its result must match the expected list.
    std::function<Values()> compute;
    std::vector<const char*> expected;
    // Where the library deliberately gives something else: why, and what it
    // gives instead (checked in place of the documented values).
    const char* deviation = nullptr;
    // Read only when deviation is set, and then it replaces the whole expected list, so it needs
    // one text for each computed value and not just for those that differ.
    std::vector<const char*> chosen = {};
};

Values of(const VectorR3& v)
{
    return {v.x, v.y, v.z};
}

// Flattens column by column, so an expected list for a 3x3 matrix reads as three columns of three.
// The matrix constructors used below take their numbers in the same order, which is why
// LinearMapR3(1..9) is expected to come back as 1 to 9.
Values of(const Matrix3x3& m)
{
    return {m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33};
}

// The nine entries of the linear part come first, by columns, and the translation takes the last
// three places.
Values of(const AffineMapR3& a)
{
    return {a.m11, a.m21, a.m31, a.m12, a.m22, a.m32, a.m13, a.m23, a.m33, a.m14, a.m24, a.m34};
}

Values of(const VectorR4& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Column by column again, so the translation of a 4x4 map stands in places 13 to 15 of an expected
// list, just before the closing m44.
Values of(const Matrix4x4& m)
{
    return {m.m11, m.m21, m.m31, m.m41, m.m12, m.m22, m.m32, m.m42,
            m.m13, m.m23, m.m33, m.m43, m.m14, m.m24, m.m34, m.m44};
}

// The first list is taken by value because it is extended and handed back. Nested calls therefore
// lay out the results from left to right, in the order in which the expected texts are written.
Values join(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const double kPi = 3.141592653589793;

// Literal arguments go through opaque() so that the compiler cannot fold
// a C library call on them at build time.
double lit(double x)
{
    return opaque(x);
}

// Its leading minors are 4, 11 and 43, all positive, so it suits the general, symmetric and
// positive-definite inverses alike. With determinant 43 the inverse has m11 = 14/43 and m23 =
// -2/43. Being symmetric, it reads the same by rows and by columns.
const LinearMapR3 kSymmetric(4.0, 1.0, 2.0, 1.0, 3.0, 1.0, 2.0, 1.0, 5.0);

// Entries are reported in the order in which they are added here. Each call builds and returns a
// new table, so callers share no state.
std::vector<Documented> table()
{
    std::vector<Documented> t;
    // Sets only the first three members, which leaves deviation null and chosen empty. An entry
    // that needs a deviation is pushed onto the table directly.
    auto add = [&t](const char* name, std::function<Values()> fn,
                    std::vector<const char*> expected) {
        t.push_back({name, std::move(fn), std::move(expected)});
    };

    add("EulerNumber", [] { return Values{EulerNumber}; }, {"2.718281828459045"});
    add("GoldenRatio", [] { return Values{GoldenRatio}; }, {"1.618033988749895"});
    add("GoldenRatioInverse", [] { return Values{GoldenRatioInverse}; }, {"0.6180339887498949"});
    add("HalfRootThree", [] { return Values{HalfRootThree}; }, {"0.8660254037844386"});
    add("LogTwo", [] { return Values{LogTwo}; }, {"0.6931471805599453"});
    add("InvLogTwo", [] { return Values{InvLogTwo}; }, {"1.4426950408889634"});
    add("LogPi", [] { return Values{LogPi}; }, {"1.1447298858494002"});
    add("RootTwo", [] { return Values{RootTwo}; }, {"1.4142135623730951"});
    // The comparison is bit for bit, so the last digit matters: this text reads as the double just
    // below the one nearest to 1/sqrt(2). It is what dividing 1 by RootTwo rounds to, and
    // 0.7071067811865476 would not match.
    add("InvRootTwo", [] { return Values{InvRootTwo}; }, {"0.7071067811865475"});
    add("RootThree", [] { return Values{RootThree}; }, {"1.7320508075688772"});
    add("InvRootTwoPi", [] { return Values{InvRootTwoPi}; }, {"0.3989422804014327"});
    add("NotANumber", [] { return Values{NotANumber}; }, {"nan"});
    add("GoldenRatio - GoldenRatioInverse", [] { return Values{GoldenRatio - GoldenRatioInverse}; },
        {"1"});
    add("Square(-3)", [] { return Values{Square(lit(-3.0))}; }, {"9"});
    add("Max(1,2) Max(2,1)",
        [] {
            return Values{Max(lit(1.0), 2.0), Max(lit(2.0), 1.0)};
        },
        {"2", "2"});
    // Any comparison with a NaN is false. Both results fit a rule that returns the first argument
    // only if it is greater and otherwise the second, so the order of the arguments decides
    // whether the NaN comes through.
    add("Max(2,NaN) Max(NaN,2)",
        [] {
            return Values{Max(2.0, lit(NAN)), Max(lit(NAN), 2.0)};
        },
        {"nan", "2"});
    // The two zeros compare equal, so the second argument comes back with its sign. The signed
    // forms of the expected text are needed, since a plain "0" would accept either zero.
    add("Max(+0,-0) Max(-0,+0)",
        [] {
            return Values{Max(lit(0.0), -0.0), Max(lit(-0.0), 0.0)};
        },
        {"-0", "+0"});
    add("Square(NaN)", [] { return Values{Square(lit(NAN))}; }, {"nan"});

    // The vectors start as (7,8,9) so that a component the setters failed to overwrite would show
    // up in the result.
    add("VectorR3() SetUnitX SetUnitY",
        [] {
            VectorR3 x(7.0, 8.0, 9.0), y(7.0, 8.0, 9.0);
            x.SetUnitX();
            y.SetUnitY();
            return join(join(of(VectorR3()), of(x)), of(y));
        },
        {"0", "0", "0", "1", "0", "0", "0", "1", "0"});
    // The operator ^ is the dot product: 0.75 - 8 - 0.75 = -8. In C++ it binds more loosely than +
    // and ==, so mixed expressions need parentheses.
    add("(1.5,-2,0.25)^(0.5,4,-3)",
        [] { return Values{VectorR3(1.5, -2.0, 0.25) ^ VectorR3(0.5, 4.0, -3.0)}; }, {"-8"});
    add("(1.5,-2,0.25)+(0.5,4,-3)",
        [] { return of(VectorR3(1.5, -2.0, 0.25) + VectorR3(0.5, 4.0, -3.0)); },
        {"2", "2", "-2.75"});
    // Between vectors, *= is the cross product with the right operand second: (6 - 1, 0.125 + 4.5,
    // 6 + 1) = (5, 4.625, 7).
    add("(1.5,-2,0.25)*=(0.5,4,-3)",
        [] {
            VectorR3 v(1.5, -2.0, 0.25);
            v *= VectorR3(0.5, 4.0, -3.0);
            return of(v);
        },
        {"5", "4.625", "7"});
    // Operand and target are the same object here, so the result depends on the order of the
    // writes. The numbers fit new components being read back through the operand: x = 2*3 - 3*2 =
    // 0, then y = 3*0 - 1*3 = -3, then z = 1*(-3) - 2*0 = -3.
    add("(1,2,3)*=itself",
        [] {
            VectorR3 v(1.0, 2.0, 3.0);
            v *= v;
            return of(v);
        },
        {"0", "-3", "-3"});
    add("NormSq Norm (3,4,12)",
        [] {
            const VectorR3 v(3.0, 4.0, 12.0);
            return Values{v.NormSq(), v.Norm()};
        },
        {"169", "13"});
    // The last digit tells how the division is done: 3 times the rounded 1/5 gives
    // 0.6000000000000001, whereas 3/5 would give 0.6. Changing one form for the other breaks this
    // entry.
    add("Normalize (0,3,4)",
        [] {
            VectorR3 v(0.0, 3.0, 4.0);
            v.Normalize();
            return of(v);
        },
        {"0", "0.6000000000000001", "0.8"});
    // The zero vector is expected to give a negative zero, which only the signed text "-0" can pin
    // down.
    add("MaxAbs",
        [] {
            return Values{VectorR3(1.0, -3.0, 2.0).MaxAbs(), VectorR3(-1.0, 0.5, -0.75).MaxAbs(),
                          VectorR3(0.0, 0.0, 0.0).MaxAbs()};
        },
        {"3", "1", "-0"});
    add("GetOrtho (0.5,0.5,sqrt(0.5))",
        [] {
            VectorR3 v;
            GetOrtho(VectorR3(0.5, 0.5, std::sqrt(lit(0.5))), v);
            return of(v);
        },
        {"0", "0.816496580927726", "-0.5773502691896257"});
    // Six numbers per input, v and then w. In all three frames w is the cross product of u and v:
    // for u = (0.6,0,0.8) and v = (0,-1,0) it is (0.8,0,-0.6).
    add("GetOrtho frames",
        [] {
            Values r;
            for (const VectorR3& u :
                 {VectorR3(1.0, 0.0, 0.0), VectorR3(0.0, 0.0, 1.0), VectorR3(0.6, 0.0, 0.8)}) {
                VectorR3 v, w;
                GetOrtho(u, v, w);
                r = join(join(r, of(v)), of(w));
            }
            return r;
        },
        {"0", "-1", "0", "0", "0", "-1", //
         "0", "1", "-0", "-1", "0", "0", //
         "0", "-1", "0", "0.8", "0", "-0.6"});

    // The two default constructors differ: a linear map starts as all zeros, a rotation as the
    // identity. Later entries rely on this when they use a default RotationMapR3 as I.
    add("LinearMapR3() RotationMapR3()",
        [] { return join(of(LinearMapR3()), of(RotationMapR3())); },
        {"0", "0", "0", "0", "0", "0", "0", "0", "0", //
         "1", "0", "0", "0", "1", "0", "0", "0", "1"});
    add("LinearMapR3(1..9)",
        [] { return of(LinearMapR3(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0)); },
        {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    add("Determinant",
        [] {
            return Values{LinearMapR3(2.0, 0.0, 0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 4.0).Determinant(),
                          LinearMapR3(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0).Determinant(),
                          LinearMapR3(1.0, 1.0, 0.0, 0.0, 1.0, 2.0, 1.0, 0.0, 1.0).Determinant()};
        },
        {"24", "0", "3"});
    // B has a single 1 in row 1, column 2. Multiplying by it on the right moves the first column
    // of A, (1,2,3), into the second; multiplying on the left moves the second row of A, (2,5,8),
    // into the first. This separates *= from LeftMultiply.
    add("(1..9)*B, *=B, LeftMultiply(B) with B.m12=1",
        [] {
            const LinearMapR3 a(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0);
            const LinearMapR3 b(0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
            LinearMapR3 p = a;
            p *= b;
            LinearMapR3 q = a;
            q.LeftMultiply(b);
            return join(join(of(a * b), of(p)), of(q));
        },
        {"0", "0", "0", "1", "2", "3", "0", "0", "0", //
         "0", "0", "0", "1", "2", "3", "0", "0", "0", //
         "2", "0", "0", "5", "0", "0", "8", "0", "0"});

    add("AffineMapR3(1..12) storage",
        [] {
            const AffineMapR3 a(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0);
            // Reads twelve doubles in the order they have in memory instead of by member name. The
            // expected list shows the linear part stored row by row, although the constructor
            // takes it by columns, with the translation after it. Reordering the members would
            // break this entry.
            const double* s = &a.m11;
            return Values(s, s + 12);
        },
        {"1", "4", "7", "2", "5", "8", "3", "6", "9", "10", "11", "12"});
    // A only translates by (1,2,3); B swaps x and y and then adds (10,0,0). In A*B the map B acts
    // first, giving the translation (10,0,0) + (1,2,3) = (11,2,3). In B*A it is the swapped
    // (2,1,3) + (10,0,0) = (12,1,3).
    add("AffineMapR3 A*B and B*A translations",
        [] {
            const AffineMapR3 a(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 2.0, 3.0);
            const AffineMapR3 b(0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 10.0, 0.0, 0.0);
            return join(of(a * b), of(b * a));
        },
        {"0", "1", "0", "1", "0", "0", "0", "0", "1", "11", "2", "3", //
         "0", "1", "0", "1", "0", "0", "0", "0", "1", "12", "1", "3"});
    // The inverse translation is the negated one put through the inverse linear part: -(2,4,6)/2 =
    // (-1,-2,-3). The returning and the in-place form must agree.
    add("AffineMapR3 Inverse and Invert of 2I + (2,4,6)",
        [] {
            const AffineMapR3 a(2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 2.0, 2.0, 4.0, 6.0);
            AffineMapR3 b = a;
            b.Invert();
            return join(of(a.Inverse()), of(b));
        },
        {"0.5", "0", "0", "0", "0.5", "0", "0", "0", "0.5", "-1", "-2", "-3", //
         "0.5", "0", "0", "0", "0.5", "0", "0", "0", "0.5", "-1", "-2", "-3"});

    add("Inverse and InvertSymmetric of rows (4,1,2),(1,3,1),(2,1,5)",
        [] {
            LinearMapR3 s = kSymmetric;
            s.InvertSymmetric();
            return join(of(kSymmetric.Inverse()), of(s));
        },
        {"0.32558139534883723", "-0.06976744186046512", "-0.11627906976744186",
         "-0.06976744186046512", "0.37209302325581395", "-0.046511627906976744",
         "-0.11627906976744186", "-0.046511627906976744", "0.2558139534883721", //
         "0.32558139534883723", "-0.06976744186046512", "-0.11627906976744186",
         "-0.06976744186046512", "0.37209302325581395", "-0.046511627906976744",
         "-0.11627906976744186", "-0.046511627906976744", "0.2558139534883721"});
    // These are again 14/43 and -2/43, but with other last digits than the general inverse above.
    // The forms round differently, so they cannot share one expected list.
    add("positive-definite forms of rows (4,1,2),(1,3,1),(2,1,5): m11 m23",
        [] {
            const LinearMapR3 a = kSymmetric.InversePositiveDefinite();
            LinearMapR3 b = kSymmetric;
            b.InvertPositiveDefinite();
            return Values{a.m11, a.m23, b.m11, b.m23};
        },
        {"0.3255813953488372", "-0.04651162790697675", "0.3255813953488372",
         "-0.04651162790697675"});
    // The middle direction has the eigenvalue 0, which has no inverse. The result there is a large
    // finite number, about 50000, and not infinity.
    add("InvertPositiveSemidefinite diag(1,0,1)",
        [] {
            LinearMapR3 m(1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
            m.InvertPositiveSemidefinite();
            return of(m);
        },
        {"1", "0", "0", "0", "49999.99999999999", "0", "0", "0", "1"});

    // Puts the results in a fixed order that differs from the order of the call's arguments:
    // success flag, direction, angle, slide, point. The two scalars start at 0 so that they have a
    // defined value even if the call leaves them alone. Entries capture this helper by value
    // because they run after table() has returned.
    auto screw = [](const AffineMapR3& a) {
        VectorR3 point, direction;
        double slide = 0.0, angle = 0.0;
        const bool found = a.GetScrewMotion(point, direction, slide, angle);
        return join(join(Values{found ? 1.0 : 0.0}, of(direction)),
                    join(Values{angle, slide}, of(point)));
    };
    // The slide is the part of the translation along the axis, 2. The point (0,1,0) lies on the
    // axis: the turn takes it to (-1,0,0), and adding the (1,1) of the translation brings it back.
    // The tiny first coordinate is rounding, spelled out because the comparison is exact.
    add("GetScrewMotion quarter turn about z, t=(1,1,2)",
        [screw] {
            return screw(AffineMapR3(0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 2.0));
        },
        {"1", "0", "0", "1", "1.5707963267948966", "2", "-1.1102230246251565e-16", "1", "0"});
    add("GetScrewMotion quarter turn about x, t=0",
        [screw] {
            return screw(AffineMapR3(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0));
        },
        {"1", "1", "0", "0", "1.5707963267948966", "0", "0", "0", "0"});
    // Without a turn there is no unique axis, so the flag is 0, yet the outputs are still filled:
    // the direction is the normalized translation and the slide its length, 5.
    add("GetScrewMotion identity, t=(0,3,4)",
        [screw] {
            return screw(AffineMapR3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 3.0, 4.0));
        },
        {"0", "0", "0.6000000000000001", "0.8", "0", "5", "0", "0", "0"});
    // With neither a turn nor a translation to take a direction from, the x axis is given.
    add("GetScrewMotion identity, t=0",
        [screw] {
            return screw(AffineMapR3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0));
        },
        {"0", "1", "0", "0", "0", "0", "0", "0", "0"});

    // The argument is the double nearest to pi/2, not pi/2 itself, so its cosine is
    // 6.123233995736766e-17 and not zero.
    add("SetRotate((0,0,1),pi/2)",
        [] {
            RotationMapR3 r;
            r.SetRotate(VectorR3(0.0, 0.0, 1.0), lit(1.5707963267948966));
            return of(r);
        },
        {"6.123233995736766e-17", "1", "0", "-1", "6.123233995736766e-17", "0", "0", "0", "1"});
    // Starting from nines shows that all nine entries are written even when the angle is zero.
    add("SetRotate(u,0) is the identity",
        [] {
            RotationMapR3 r(9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0);
            r.SetRotate(VectorR3(0.6, 0.0, 0.8), lit(0.0));
            return of(r);
        },
        {"1", "0", "0", "0", "1", "0", "0", "0", "1"});
    // Both results fit a single correction step x(3 - x*x)/2, which leaves 1 alone but takes 2 to
    // 2*(3 - 4)/2 = -1. One call thus repairs small drift only and does not turn an arbitrary
    // matrix into the nearest rotation.
    add("RotationMapR3 ReNormalize of I and of 2I",
        [] {
            RotationMapR3 a;
            a.ReNormalize();
            RotationMapR3 b(2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 2.0);
            b.ReNormalize();
            return join(of(a), of(b));
        },
        {"1", "0", "0", "0", "1", "0", "0", "0", "1", "-1", "0", "0", "0", "-1", "0", "0", "0",
         "-1"});
    // The angle follows from the trace, whose value is 1 + 2cos(angle): 3 gives 0 and -1 gives pi.
    add("RotationAngle of I and diag(1,-1,-1)",
        [] {
            return Values{
                RotationMapR3().RotationAngle(),
                RotationMapR3(1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0).RotationAngle()};
        },
        {"0", "3.141592653589793"});
    // The outputs start at 7, which no entry expects, so an output left unwritten would be
    // noticed. The order is flag, axis, angle.
    auto axisAngle = [](const RotationMapR3& r) {
        VectorR3 u(7.0, 7.0, 7.0);
        double theta = 7.0;
        const bool found = r.RotationAxisAndAngle(u, theta);
        return join(join(Values{found ? 1.0 : 0.0}, of(u)), Values{theta});
    };
    add("RotationAxisAndAngle of I", [axisAngle] { return axisAngle(RotationMapR3()); },
        {"0", "0", "1", "0", "0"});
    // Pushed directly because the entry carries a deviation. For this matrix (R + I)/2 is
    // diag(1,0,0), whose nonzero column is the axis (1,0,0). The check therefore uses the second
    // list, while the first is still printed for comparison.
    t.push_back({"RotationAxisAndAngle of diag(1,-1,-1)",
                 [axisAngle] {
                     return axisAngle(RotationMapR3(1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0));
                 },
                 {"0", "0", "1", "0", "0"},
                 "an exact half-turn is read as the axis from (R + I)/2 and the angle pi",
                 {"1", "1", "0", "0", "3.141592653589793"}});
    // Makes a rotation from axis and angle and reads it back, so the entries below test the two
    // directions against each other. The copy of axisAngle it holds keeps it usable once table()
    // has returned.
    auto axisAngleOf = [axisAngle](const VectorR3& u, double theta) {
        RotationMapR3 r;
        r.SetRotate(u, lit(theta));
        return axisAngle(r);
    };
    add("RotationAxisAndAngle after SetRotate((1,0,0),pi)",
        [axisAngleOf] { return axisAngleOf(VectorR3(1.0, 0.0, 0.0), kPi); },
        {"1", "1", "0", "0", "3.141592653589793"});
    add("RotationAxisAndAngle after SetRotate((0,0,1),0.5)",
        [axisAngleOf] { return axisAngleOf(VectorR3(0.0, 0.0, 1.0), 0.5); },
        {"1", "0", "0", "~1", "~0.5"});
    // A negative turn comes back as a positive one about the opposite axis, so the sign moves from
    // the angle to the axis.
    add("RotationAxisAndAngle after SetRotate((0,0,1),-0.5)",
        [axisAngleOf] { return axisAngleOf(VectorR3(0.0, 0.0, 1.0), -0.5); },
        {"1", "0", "0", "~-1", "~0.5"});
    // An angle above pi comes back as the shorter turn the other way: 2*pi - 4 = 2.2831853...
    // about (0,0,-1).
    add("RotationAxisAndAngle after SetRotate((0,0,1),4)",
        [axisAngleOf] { return axisAngleOf(VectorR3(0.0, 0.0, 1.0), 4.0); },
        {"1", "0", "0", "~-1", "~2.2831853071795862"});

    // These lists are read by columns, that is, as the images of the x, y and z axes: the quarter
    // turn sends x to y and y to -x. Each list with a name here serves several entries.
    const std::vector<const char*> quarterTurnZ = {"0", "1", "0", "-1", "0", "0", "0", "0", "1"};
    const std::vector<const char*> identity = {"1", "0", "0", "0", "1", "0", "0", "0", "1"};
    const std::vector<const char*> halfTurnY = {"-1", "0", "0", "0", "1", "0", "0", "0", "-1"};
    add(
        "RotationAxisCosSin(0,1,(0,0,1))",
        [] { return of(RotationAxisCosSin(0.0, 1.0, VectorR3(0.0, 0.0, 1.0))); }, quarterTurnZ);
    add(
        "RotateToMap((1,0,0),(0,1,0))",
        [] { return of(RotateToMap(VectorR3(1.0, 0.0, 0.0), VectorR3(0.0, 1.0, 0.0))); },
        quarterTurnZ);
    add(
        "RotateToMap((1,0,0),(1,0,0))",
        [] { return of(RotateToMap(VectorR3(1.0, 0.0, 0.0), VectorR3(1.0, 0.0, 0.0))); }, identity);
    // Opposite vectors do not determine a plane of rotation, so the choice of axis has to be
    // pinned. Here and in the next entry it is the y axis.
    add(
        "RotateToMap((1,0,0),(-1,0,0))",
        [] { return of(RotateToMap(VectorR3(1.0, 0.0, 0.0), VectorR3(-1.0, 0.0, 0.0))); },
        halfTurnY);
    add(
        "RotateToMap((0,0,1),(0,0,-1))",
        [] { return of(RotateToMap(VectorR3(0.0, 0.0, 1.0), VectorR3(0.0, 0.0, -1.0))); },
        halfTurnY);
    // The arguments must be unit vectors. A zero vector gives diag(0,1,0), which is not a
    // rotation; the AnyLength form below returns the identity instead.
    add("RotateToMap((0,0,0),(1,0,0))",
        [] { return of(RotateToMap(VectorR3(0.0, 0.0, 0.0), VectorR3(1.0, 0.0, 0.0))); },
        {"0", "0", "0", "0", "1", "0", "0", "0", "0"});
    add(
        "RotateToMapAnyLength((2,0,0),(0,3,0))",
        [] { return of(RotateToMapAnyLength(VectorR3(2.0, 0.0, 0.0), VectorR3(0.0, 3.0, 0.0))); },
        quarterTurnZ);
    add(
        "RotateToMapAnyLength((2,0,0),(4,0,0))",
        [] { return of(RotateToMapAnyLength(VectorR3(2.0, 0.0, 0.0), VectorR3(4.0, 0.0, 0.0))); },
        identity);
    // A turn by 45 degrees: the length of neither argument enters the result, so the entries are
    // just the cosine and sine of that angle.
    add("RotateToMapAnyLength((1,1,0),(0,2,0))",
        [] { return of(RotateToMapAnyLength(VectorR3(1.0, 1.0, 0.0), VectorR3(0.0, 2.0, 0.0))); },
        {"0.7071067811865475", "0.7071067811865475", "0", "-0.7071067811865475",
         "0.7071067811865475", "0", "0", "0", "1"});
    add("RotateToMapAnyLength with a zero vector",
        [] {
            return join(of(RotateToMapAnyLength(VectorR3(0.0, 0.0, 0.0), VectorR3(1.0, 2.0, 3.0))),
                        of(RotateToMapAnyLength(VectorR3(1.0, 2.0, 3.0), VectorR3(0.0, 0.0, 0.0))));
        },
        {"1", "0", "0", "0", "1", "0", "0", "0", "1", //
         "1", "0", "0", "0", "1", "0", "0", "0", "1"});

    // A zero direction means no turn, and the vector must come back bit for bit. The negative zero
    // and the uneven last digit of 0.6 would expose a needless renormalization or addition.
    add("RotateUnitInDirection with dir=0 keeps the bits",
        [] {
            VectorR3 v(lit(0.6000000000000001), -0.0, lit(0.8));
            v.RotateUnitInDirection(VectorR3(0.0, -0.0, 0.0));
            return of(v);
        },
        {"0.6000000000000001", "-0", "0.8"});

    // The shear has the rows (1,1,0), (0,1,0), (0,0,1). From y = 2 and x + y = 3 follows x = 1, so
    // swapping rows and columns would give a different answer.
    add("Solve",
        [] {
            const LinearMapR3 identityMap(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
            const LinearMapR3 diagonal(2.0, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 8.0);
            const LinearMapR3 shear(1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0);
            return join(join(of(identityMap.Solve(VectorR3(1.5, -2.25, 3.0))),
                             of(diagonal.Solve(VectorR3(2.0, 4.0, 8.0)))),
                        of(shear.Solve(VectorR3(3.0, 2.0, 5.0))));
        },
        {"1.5", "-2.25", "3", "1", "1", "1", "1", "2", "5"});

    add("LinearMapR4() and Identity",
        [] { return join(of(LinearMapR4()), of(Matrix4x4::Identity)); },
        {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", //
         "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
    // Sixteen doubles followed by the same sixteen as floats, which shows that CopyToFloats also
    // writes column by column. Whole numbers this small convert exactly, so the two halves must be
    // equal.
    add("LinearMapR4(1..16) and CopyToFloats",
        [] {
            const LinearMapR4 m(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0,
                                14.0, 15.0, 16.0);
            float f[16];
            m.CopyToFloats(f);
            Values r = of(m);
            for (float x : f) {
                r.push_back(static_cast<double>(x));
            }
            return r;
        },
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
         "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"});
    // The matrix starts full of nines, so the result shows that SetTranslation writes the complete
    // matrix. That is why later entries can call it on a default map, which is all zeros.
    add("SetTranslation(0,0,0)",
        [] {
            LinearMapR4 m(9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0,
                          9.0);
            m.SetTranslation(0.0, 0.0, 0.0);
            return of(m);
        },
        {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
    // The scale is 2/(9 - 0) = 0.2222222222222222 in x and y, and the shift is -(9 + 0)/(9 - 0) =
    // -1. Near and far are symmetric about 0, so m34 vanishes here.
    add("SetOrthographic(0,9,0,9,-1,1)",
        [] {
            LinearMapR4 m;
            m.SetOrthographic(0.0, 9.0, 0.0, 9.0, -1.0, 1.0);
            return of(m);
        },
        {"0.2222222222222222", "0", "0", "0", "0", "0.2222222222222222", "0", "0", "0", "0", "-1",
         "0", "-1", "-1", "0", "1"});
    // Unequal near and far planes make m34 visible: (3 + 1)/(3 - 1) = 2.
    add("SetOrthographic near 1 far 3: m33 m34",
        [] {
            LinearMapR4 m;
            m.SetOrthographic(-1.0, 1.0, -1.0, 1.0, 1.0, 3.0);
            return Values{m.m33, m.m34};
        },
        {"-1", "2"});
    // Both bounds are negative, so the sign of the shift shows: -(-5 - 2)/(-2 + 5) = 7/3.
    add("SetOrthographic left -5 right -2: m14",
        [] {
            LinearMapR4 m;
            m.SetOrthographic(-5.0, -2.0, -1.0, 1.0, -1.0, 1.0);
            return Values{m.m14};
        },
        {"2.333333333333333"});
    add("SetTranslation(1,2,3) applied to (0,0,0,1)",
        [] {
            LinearMapR4 m;
            m.SetTranslation(1.0, 2.0, 3.0);
            return of(m * VectorR4(0.0, 0.0, 0.0, 1.0));
        },
        {"1", "2", "3", "1"});
    // The largest float is about 3.4e38, so 1e300 becomes infinity with its sign kept. In column
    // order m21 and m31 are the floats with index 1 and 2.
    add("CopyToFloats beyond the float range",
        [] {
            LinearMapR4 m(Matrix4x4::Identity);
            m.m21 = 1e300;
            m.m31 = -1e300;
            float f[16];
            m.CopyToFloats(f);
            return Values{static_cast<double>(f[1]), static_cast<double>(f[2])};
        },
        {"inf", "-inf"});

    add("VectorR4() and dot, norms of (1,2,3,4), (1,1,1,1)",
        [] {
            return join(of(VectorR4()),
                        Values{VectorR4(1.0, 2.0, 3.0, 4.0) ^ VectorR4(5.0, 6.0, 7.0, 8.0),
                               VectorR4(1.0, 2.0, 3.0, 4.0).NormSq(),
                               VectorR4(1.0, 1.0, 1.0, 1.0).Norm()});
        },
        {"0", "0", "0", "0", "70", "30", "2"});
    add("Normalize (0,3,0,4)",
        [] {
            VectorR4 v(0.0, 3.0, 0.0, 4.0);
            v.Normalize();
            return of(v);
        },
        {"0", "0.6000000000000001", "0", "0.8"});
    // Takes away the part along the unit vector v: (1,1,0,0) loses its x component, and v itself
    // leaves nothing.
    add("ProjectPerpUnitDiff((1,1,0,0),(1,0,0,0)) and of v itself",
        [] {
            const VectorR4 v(1.0, 0.0, 0.0, 0.0);
            return join(of(ProjectPerpUnitDiff(VectorR4(1.0, 1.0, 0.0, 0.0), v)),
                        of(ProjectPerpUnitDiff(v, v)));
        },
        {"0", "1", "0", "0", "0", "0", "0", "0"});
    // The length of the direction vector is the angle, so (0,pi/2,0,0) carries the x axis onto the
    // y axis, up to the rounded cosine. With a zero vector the signs of both zeros must survive,
    // hence "-0" and "+0".
    add("VectorR4 RotateUnitInDirection (0,pi/2,0,0) and 0",
        [] {
            VectorR4 a(1.0, 0.0, 0.0, 0.0);
            a.RotateUnitInDirection(VectorR4(0.0, lit(1.5707963267948966), 0.0, 0.0));
            VectorR4 b(lit(0.6000000000000001), -0.0, 0.0, lit(0.8));
            b.RotateUnitInDirection(VectorR4());
            return join(of(a), of(b));
        },
        {"6.123233995736766e-17", "1", "0", "0", "0.6000000000000001", "-0", "+0", "0.8"});

    const std::vector<const char*> identity4 = {"1", "0", "0", "0", "0", "1", "0", "0",
                                                "0", "0", "1", "0", "0", "0", "0", "1"};
    add("identity: times a vector, Determinant, Inverse",
        [] {
            const LinearMapR4 id(Matrix4x4::Identity);
            return join(join(of(id * VectorR4(1.5, -2.0, 0.25, 3.0)), Values{id.Determinant()}),
                        of(id.Inverse()));
        },
        {"1.5", "-2", "0.25", "3", "1", //
         "1",   "0",  "0",    "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
    add("diag(2,4,5,10): Determinant and Inverse",
        [] {
            const LinearMapR4 m(2.0, 0.0, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 5.0, 0.0, 0.0,
                                0.0, 0.0, 10.0);
            return join(Values{m.Determinant()}, of(m.Inverse()));
        },
        {"400", "0.5", "0", "0", "0", "0", "0.25", "0", "0", "0", "0", "0.2", "0", "0", "0", "0",
         "0.1"});
    add("SetTranslation(1,2,3): Determinant and Inverse",
        [] {
            LinearMapR4 m;
            m.SetTranslation(1.0, 2.0, 3.0);
            return join(Values{m.Determinant()}, of(m.Inverse()));
        },
        {"1", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "-1", "-2", "-3", "1"});
    // The first two columns are both (1,2,3,4), so the terms must cancel completely. Either sign
    // of zero is accepted.
    add("Determinant with two equal columns",
        [] {
            return Values{LinearMapR4(1.0, 2.0, 3.0, 4.0, 1.0, 2.0, 3.0, 4.0, 2.0, 0.0, 1.0, 3.0,
                                      0.0, 1.0, 1.0, 0.0)
                              .Determinant()};
        },
        {"0"});
    // The entry in row i, column j is u_i * v_j, so v = (1,0,0,0) puts u into the first column.
    // The two-argument form that fills a matrix multiplies u with itself: m12 = 1*2 = 2 and m44 =
    // 4*4 = 16.
    add("TensorProduct((1,2,3,4),(1,0,0,0)) and TensorProduct((1,2,3,4),M): m12 m21 m44",
        [] {
            const VectorR4 u(1.0, 2.0, 3.0, 4.0);
            LinearMapR4 m;
            TensorProduct(u, m);
            return join(of(TensorProduct(u, VectorR4(1.0, 0.0, 0.0, 0.0))),
                        Values{m.m12, m.m21, m.m44});
        },
        {"1", "2", "3", "4", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2", "2",
         "16"});
    // Each zero must turn into a negative zero. Subtracting from zero instead of negating would
    // give +0 and fail here.
    add("operator- of the identity", [] { return of(-LinearMapR4(Matrix4x4::Identity)); },
        {"-1", "-0", "-0", "-0", "-0", "-1", "-0", "-0", "-0", "-0", "-1", "-0", "-0", "-0", "-0",
         "-1"});
    add("SetTranslation(0,2,0) *= SetTranslation(1,0,0)",
        [] {
            LinearMapR4 a, b;
            a.SetTranslation(0.0, 2.0, 0.0);
            b.SetTranslation(1.0, 0.0, 0.0);
            a *= b;
            return of(a);
        },
        {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "1", "2", "0", "1"});

    add("CompleteRotation((1,0,0,0))",
        [] {
            RotationMapR4 r;
            CompleteRotation(VectorR4(1.0, 0.0, 0.0, 0.0), r);
            return of(r);
        },
        {"1", "0", "0", "0", "-0", "1", "-0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
    // The given vectors become the first two columns and the rest is filled in. The determinant at
    // the end must be +1: orthonormal columns alone would also allow a reflection.
    add("CompleteRotation((1,0,0,0),(0,0,0,1)) and its determinant",
        [] {
            RotationMapR4 r;
            CompleteRotation(VectorR4(1.0, 0.0, 0.0, 0.0), VectorR4(0.0, 0.0, 0.0, 1.0), r);
            return join(of(r), Values{LinearMapR4(r).Determinant()});
        },
        {"1", "0", "0", "0", "0", "0", "0", "1", "0", "-1", "0", "0", "0", "0", "-1", "0", "1"});
    add("CompleteRotation((0,0,1,0),(0,0,0,1))",
        [] {
            RotationMapR4 r;
            CompleteRotation(VectorR4(0.0, 0.0, 1.0, 0.0), VectorR4(0.0, 0.0, 0.0, 1.0), r);
            return of(r);
        },
        {"0", "0", "1", "0", "0", "0", "0", "1", "1", "0", "0", "0", "0", "1", "0", "0"});
    add("CompleteRotation((0,0,0,1)) and its determinant",
        [] {
            RotationMapR4 r;
            CompleteRotation(VectorR4(0.0, 0.0, 0.0, 1.0), r);
            return join(of(r), Values{LinearMapR4(r).Determinant()});
        },
        {"0", "0", "0", "1", "0", "0", "-1", "0", "1", "0", "0", "0", "0", "1", "0", "0", "1"});
    // An argument of 0 means that no column is kept, so the identity must come out whatever the
    // matrix held. The distinct primes make a leftover entry easy to spot.
    add(
        "CompleteRotationColumns(0) on any content",
        [] {
            RotationMapR4 r;
            r.Set(LinearMapR4(2.0, 3.0, 5.0, 7.0, 11.0, 13.0, 17.0, 19.0, 23.0, 29.0, 31.0, 37.0,
                              41.0, 43.0, 47.0, 53.0));
            CompleteRotationColumns(0, r);
            return of(r);
        },
        identity4);
    // The numbers fit the same step x(3 - x*x)/2 as in three dimensions: 1.02*(3 - 1.0404)/2 =
    // 0.999396. One call brings the entry closer to 1 but not onto it.
    add("RotationMapR4 ReNormalize of I and of I with m11 = 1.02",
        [] {
            RotationMapR4 a;
            a.ReNormalize();
            RotationMapR4 b;
            b.m11 = 1.02;
            b.ReNormalize();
            return join(of(a), of(b));
        },
        {"1",
         "0",
         "0",
         "0",
         "0",
         "1",
         "0",
         "0",
         "0",
         "0",
         "1",
         "0",
         "0",
         "0",
         "0",
         "1", //
         "0.9993960000000001",
         "0",
         "0",
         "0",
         "0",
         "1",
         "0",
         "0",
         "0",
         "0",
         "1",
         "0",
         "0",
         "0",
         "0",
         "1"});
    // The columns are already orthonormal, so the correction must leave the values as they are.
    add("RotationMapR4 ReNormalize of a signed permutation",
        [] {
            RotationMapR4 r;
            r.Set(LinearMapR4(0.0, 1.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0,
                              0.0, 1.0, 0.0));
            r.ReNormalize();
            return of(r);
        },
        {"0", "1", "0", "0", "-1", "0", "0", "0", "0", "0", "0", "-1", "0", "0", "1", "0"});
    add("RotationMapR4 SetRotate(0,1,0,0,2)",
        [] {
            RotationMapR4 r;
            r.SetRotate(0.0, 1.0, 0.0, 0.0, 2.0);
            return of(r);
        },
        {"0", "1", "0", "0", "-1", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
    add(
        "RotationMapR4 SetRotate(1,0,1,2,3)",
        [] {
            RotationMapR4 r;
            r.SetRotate(1.0, 0.0, 1.0, 2.0, 3.0);
            return of(r);
        },
        identity4);
    // Adds 32 numbers per vector, first for f onto itself and then for f onto -f. The second is
    // the negated identity, with negative zeros off the diagonal. In four dimensions that is a
    // proper rotation, since its determinant is (-1)^4 = 1.
    add("RotateToMap(f,f) and RotateToMap(f,-f) in four dimensions",
        [] {
            Values r;
            for (const VectorR4& f : {VectorR4(1.0, 0.0, 0.0, 0.0), VectorR4(0.6, 0.8, 0.0, 0.0),
                                      VectorR4(0.5, 0.5, 0.5, 0.5)}) {
                r = join(join(r, of(RotateToMap(f, f))), of(RotateToMap(f, -1.0 * f)));
            }
            return r;
        },
        {"1",  "0",  "0",  "0",  "0",  "1",  "0",  "0",  "0",  "0",  "1",  "0",  "0",  "0",
         "0",  "1",  "-1", "-0", "-0", "-0", "-0", "-1", "-0", "-0", "-0", "-0", "-1", "-0",
         "-0", "-0", "-0", "-1", "1",  "0",  "0",  "0",  "0",  "1",  "0",  "0",  "0",  "0",
         "1",  "0",  "0",  "0",  "0",  "1",  "-1", "-0", "-0", "-0", "-0", "-1", "-0", "-0",
         "-0", "-0", "-1", "-0", "-0", "-0", "-0", "-1", "1",  "0",  "0",  "0",  "0",  "1",
         "0",  "0",  "0",  "0",  "1",  "0",  "0",  "0",  "0",  "1",  "-1", "-0", "-0", "-0",
         "-0", "-1", "-0", "-0", "-0", "-0", "-1", "-0", "-0", "-0", "-0", "-1"});
    add("RotateToMap((1,0,0,0),(0,1,0,0))",
        [] { return of(RotateToMap(VectorR4(1.0, 0.0, 0.0, 0.0), VectorR4(0.0, 1.0, 0.0, 0.0))); },
        {"0", "1", "0", "0", "-1", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});

    return t;
}

// Decides by the form of the expected text. The special spellings have to be recognized first,
// because the last line would compare them by their exact bits.
bool matches(double value, const char* expected)
{
    const std::string e = expected;
    // A NaN is unequal even to itself, and NaNs can differ in sign and payload, so any NaN is
    // accepted.
    if (e == "nan") {
        return std::isnan(value);
    }
    if (e == "inf" || e == "-inf") {
        return std::isinf(value) && std::signbit(value) == (e[0] == '-');
    }
    if (e == "0") {
        return value == 0.0;
    }
    if (e == "-0" || e == "+0") {
        return value == 0.0 && std::signbit(value) == (e[0] == '-');
    }
    if (e[0] == '~') {
        const double want = std::strtod(e.c_str() + 1, nullptr);
        // The distance below is measured with the sign bit removed, so numbers of different sign
        // must be turned away first. A NaN is refused as well, since its bits would otherwise be
        // counted like those of a number.
        if (std::isnan(value) || std::signbit(value) != std::signbit(want)) {
            return false;
        }
        const std::uint64_t a = toBits(value) & ~(1ULL << 63);
        const std::uint64_t b = toBits(want) & ~(1ULL << 63);
        // Without the sign bit, neighbouring doubles have consecutive bit patterns, so the
        // difference counts the representable steps between them. The smaller is taken from the
        // larger because unsigned subtraction would wrap. For "~0.5" this admits 0.5 - 2^-52 to
        // 0.5 + 2^-51, as doubles lie twice as dense below 0.5.
        return (a > b ? a - b : b - a) <= 4;
    }
    return sameBits(value, std::strtod(e.c_str(), nullptr));
}

} // namespace

// Writes what is computed, without looking at the expected texts or at a deviation. The names
// serve as keys in the output, so they must be distinct, and renaming an entry changes its line.
void addDocumentedCases(Record& out)
{
    // Numbered 0 and told apart by name, so that adding a value adds one line.
    for (const Documented& d : table()) {
        out.line("documented", 0, " \"" + std::string(d.name) + "\"", fields(d.compute()));
    }
}

// Returns the number of entries that differ, 0 if none does. An entry counts once however many of
// its values are wrong. A deviation is printed on every run but counts as a failure only if the
// computed values miss the chosen ones.
int checkDocumentedValues()
{
    int failures = 0;
    int checked = 0;
    for (const Documented& d : table()) {
        const Values got = d.compute();
        const std::vector<const char*>& want = d.deviation ? d.chosen : d.expected;
        // The lengths are compared first so that the loop cannot run past the end of the expected
        // list. A surplus or missing value fails the entry even if the others agree.
        bool ok = got.size() == want.size();
        for (std::size_t k = 0; ok && k < got.size(); ++k) {
            ok = matches(got[k], want[k]);
        }
        ++checked;
        if (d.deviation) {
            std::printf("DEVIATION %s: %s\n  documented:", d.name, d.deviation);
            for (const char* e : d.expected) {
                std::printf(" %s", e);
            }
            std::printf("\n  library:   ");
            for (const char* e : d.chosen) {
                std::printf(" %s", e);
            }
            std::printf("\n");
        }
        if (!ok) {
            ++failures;
            std::printf("MISMATCH %s\n  expected:", d.name);
            for (const char* e : want) {
                std::printf(" %s", e);
            }
            std::printf("\n  computed:  ");
            for (double x : got) {
                // Seventeen significant digits identify a double uniquely, so a difference in the
                // last bit can be seen in the output.
                std::printf(" %.17g", x);
            }
            std::printf("\n");
        }
    }
    std::printf("documented values: %d checked, %d differ\n", checked, failures);
    return failures;
}
