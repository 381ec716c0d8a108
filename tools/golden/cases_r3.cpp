/*
 * Records golden lines for three-dimensional vectors, linear and rotation maps and affine maps: a
 * line holds a label, a case number, the inputs and the result. addR3Cases hands one Record to
 * seven groups, which mix the generators at the top by a draw or by the case index, so that
 * ordinary operands alternate with singular, degenerate and edge-valued ones. In-place operations
 * work on a copy, which keeps the operand for the line, and output arguments often start as noise,
 * so that an entry left unwritten shows. Draws come in sequence, so adding or reordering one
 * changes the inputs after it.
 */
#include "cases.h"

#include "case_inputs.h"
#include "elementary.h"
#include "inputs.h"
#include "linear_homogeneous.h"

#include <cmath>

namespace {

// Groups use this count or a multiple of it. Changing it changes the number of recorded lines and
// how often choices such as i % 8 come up.
const int kRandom = 40;
// This double is about 1.2e-16 below pi, so SetRotate with it gives a rounded half-turn, unlike
// the exact diagonal maps in halfTurn.
const double kPi = 3.141592653589793;

// The components can be infinities and NaNs. Besides serving as an operand, such a vector is used
// as noise in variables that a call is about to overwrite.
VectorR3 anyVector(Inputs& in)
{
    return vectorR3Of(in, &Inputs::any);
}

VectorR3 finiteVector(Inputs& in)
{
    return vectorR3Of(in, &Inputs::finite);
}

VectorR3 ordinaryVector(Inputs& in)
{
    return vectorR3Of(in, &Inputs::ordinary);
}

// A unit vector: a signed coordinate axis, one close to an axis, or a
// normalised random vector (by the library, so within an ulp or two of 1).
VectorR3 unitVector(Inputs& in)
{
    // Of the eight values, 0 gives an exact axis, 1 a vector close to the x axis, and the other
    // six a normalised random vector.
    const unsigned k = in.below(8);
    if (k == 0) {
        VectorR3 u;
        const double s = in.coin() ? 1.0 : -1.0;
        const unsigned axis = in.below(3);
        u.x = axis == 0 ? s : 0.0;
        u.y = axis == 1 ? s : 0.0;
        u.z = axis == 2 ? s : 0.0;
        return u;
    }
    VectorR3 u;
    if (k == 1) {
        u.x = in.coin() ? 1.0 : -1.0;
        // The two small components leave the squared length at or just above 1, so Normalize has
        // little or nothing to change. The near axis is x in either direction; y and z aren't
        // covered by this branch.
        u.y = in.scaled(-30, -10);
        u.z = in.scaled(-30, -10);
    } else {
        u = ordinaryVector(in);
    }
    u.Normalize();
    return u;
}

LinearMapR3 anyMap(Inputs& in)
{
    return entriesOf<LinearMapR3>(in, &Inputs::any);
}

LinearMapR3 ordinaryMap(Inputs& in)
{
    return entriesOf<LinearMapR3>(in, &Inputs::ordinary);
}

// Singular maps: a repeated column, a zero column, a zero map, a rank-one map.
LinearMapR3 singularMap(Inputs& in)
{
    // Both vectors are drawn before the case is chosen, even for the zero map, which uses neither.
    const VectorR3 a = ordinaryVector(in);
    const VectorR3 b = ordinaryVector(in);
    switch (in.below(4)) {
    case 0:
        // The constructor takes its arguments column by column, so the third column repeats the
        // first here.
        return LinearMapR3(a.x, a.y, a.z, b.x, b.y, b.z, a.x, a.y, a.z);
    case 1:
        return LinearMapR3(a.x, a.y, a.z, 0.0, 0.0, 0.0, b.x, b.y, b.z);
    case 2:
        return LinearMapR3();
    default: {
        const double s = in.ordinary();
        const double t = in.ordinary();
        // The columns are a, s·a and t·a. Their products are rounded, so the columns are
        // proportional only up to rounding, and a computed determinant may be tiny instead of
        // exactly zero.
        const VectorR3 sa = scaledBy(s, a);
        const VectorR3 ta = scaledBy(t, a);
        return LinearMapR3(a.x, a.y, a.z, sa.x, sa.y, sa.z, ta.x, ta.y, ta.z);
    }
    }
}

LinearMapR3 generalMap(Inputs& in)
{
    // Five values in eight give ordinary entries, two give entries of any kind and one gives a
    // singular map.
    const unsigned k = in.below(8);
    if (k < 5) {
        return ordinaryMap(in);
    }
    if (k < 7) {
        return anyMap(in);
    }
    return singularMap(in);
}

RotationMapR3 rotation(Inputs& in)
{
    RotationMapR3 r;
    const VectorR3 u = unitVector(in);
    r.SetRotate(u, in.angle());
    return r;
}

// A rotation with every entry moved by a relative error of up to about 2^-8.
RotationMapR3 nearRotation(Inputs& in)
{
    return perturbed(rotation(in), in, -8);
}

// Exact half-turns about the axes, and rounded ones about random axes.
RotationMapR3 halfTurn(Inputs& in)
{
    // Two entries of -1 and one of 1 give the determinant 1, so these are rotations and not
    // reflections. The position of the 1 names the axis: first x, then y, then z.
    switch (in.below(4)) {
    case 0:
        return RotationMapR3(1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0);
    case 1:
        return RotationMapR3(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -1.0);
    case 2:
        return RotationMapR3(-1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0);
    default: {
        RotationMapR3 r;
        // The sine of kPi is about 1.2e-16, not zero, so this map may lack the exact symmetry of
        // the three diagonal ones.
        r.SetRotate(unitVector(in), kPi);
        return r;
    }
    }
}

// Six values in ten give a plain rotation, two a perturbed one, one a half-turn and one the
// default-constructed map. The perturbed maps are not exactly orthogonal, so callers can't count
// on the transpose being the inverse.
RotationMapR3 rotationLike(Inputs& in)
{
    const unsigned k = in.below(10);
    if (k < 6) {
        return rotation(in);
    }
    if (k < 8) {
        return nearRotation(in);
    }
    if (k < 9) {
        return halfTurn(in);
    }
    return RotationMapR3();
}

// Symmetric positive definite: L·Lᵀ for a lower-triangular L with a diagonal
// in [1, 2), formed by the library's own product, so it is exactly symmetric.
LinearMapR3 positiveDefinite(Inputs& in)
{
    // The entries above the diagonal are never assigned; they keep the zeros of the default
    // constructor, and that makes l lower-triangular.
    LinearMapR3 l;
    l.m11 = in.unitInterval();
    l.m21 = in.ordinary();
    l.m31 = in.ordinary();
    l.m22 = in.unitInterval();
    l.m32 = in.ordinary();
    l.m33 = in.unitInterval();
    LinearMapR3 s = l;
    // s is a copy of l, so the product l·lᵀ is formed without its right operand changing underway.
    // The diagonal of l lies in [1, 2), so the determinant, the square of the diagonal's product,
    // lies between 1 and 64 and the map stays well away from singular.
    s.RightMultiplyTranspose(l);
    return s;
}

// Symmetric positive semidefinite, often singular: L·Lᵀ where L may have
// zero columns.
LinearMapR3 positiveSemidefinite(Inputs& in)
{
    LinearMapR3 l = ordinaryMap(in);
    const unsigned k = in.below(4);
    // With k = 0 the factor stays full. With k = 1 its first column is zero and the rank is at
    // most 2; with k = 2 or 3 the third is zero as well and the rank is at most 1.
    if (k >= 1) {
        l.m11 = l.m21 = l.m31 = 0.0;
    }
    if (k >= 2) {
        l.m13 = l.m23 = l.m33 = 0.0;
    }
    LinearMapR3 s = l;
    s.RightMultiplyTranspose(l);
    return s;
}

// Sets the triangle a form ignores to noise, to show it stays ignored.
void scrambleUpper(Inputs& in, LinearMapR3& m)
{
    m.m12 = in.any();
    m.m13 = in.any();
    m.m23 = in.any();
}

// The counterpart of scrambleUpper, for forms that work from the upper triangle. The
// positive-definite and semidefinite groups use this one, while the symmetric group scrambles the
// upper triangle.
void scrambleLower(Inputs& in, LinearMapR3& m)
{
    m.m21 = in.any();
    m.m31 = in.any();
    m.m32 = in.any();
}

// Entries in storage order, m11 m12 m13 m21 ... m34.
AffineMapR3 affineOf(Inputs& in, double (Inputs::*draw)())
{
    AffineMapR3 a(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // Writing through e needs the twelve entries to be consecutive doubles starting at m11. They
    // are filled row by row, whereas the constructor takes its arguments by columns.
    double* e = &a.m11;
    for (int k = 0; k < 12; ++k) {
        e[k] = (in.*draw)();
    }
    return a;
}

AffineMapR3 anyAffine(Inputs& in)
{
    return affineOf(in, &Inputs::any);
}

AffineMapR3 ordinaryAffine(Inputs& in)
{
    return affineOf(in, &Inputs::ordinary);
}

AffineMapR3 generalAffine(Inputs& in)
{
    return in.below(4) == 0 ? anyAffine(in) : ordinaryAffine(in);
}

// A rigid motion: rotation-like linear part and a translation that is
// sometimes zero or along the axis.
AffineMapR3 rigidMotion(Inputs& in)
{
    const RotationMapR3 r = rotationLike(in);
    VectorR3 t = finiteVector(in);
    // The translation is drawn first and then discarded in one case out of six, which leaves a
    // motion with no translation.
    if (in.below(6) == 0) {
        t.SetZero();
    }
    // The linear part is passed by columns, then the translation. Passing r.m11, r.m12, r.m13
    // first would store the transpose, which for a rotation is the turn the other way.
    return AffineMapR3(r.m11, r.m21, r.m31, r.m12, r.m22, r.m32, r.m13, r.m23, r.m33, t.x, t.y,
                       t.z);
}

void addVectorCases(Record& out)
{
    out.line("VectorR3()", 0, "", fields(VectorR3()));
    out.line("VectorR3::Zero", 0, "", fields(VectorR3::Zero));
    forCases("VectorR3(x,y,z)", 8, [&](Inputs& in, int i) {
        const double x = in.any(), y = in.any(), z = in.any();
        out.line("VectorR3(x,y,z)", i, fields(x, y, z), fields(VectorR3(x, y, z)));
    });
    forCases("VectorR3::Set(x,y,z)", 8, [&](Inputs& in, int i) {
        // v holds noise before the call, so a component that Set skipped would keep it and differ
        // from the argument.
        VectorR3 v = anyVector(in);
        const double x = in.any(), y = in.any(), z = in.any();
        v.Set(x, y, z);
        out.line("VectorR3::Set(x,y,z)", i, fields(x, y, z), fields(v));
    });
    forCases("VectorR3::Set(v)", 8, [&](Inputs& in, int i) {
        VectorR3 v = anyVector(in);
        const VectorR3 u = anyVector(in);
        v.Set(u);
        out.line("VectorR3::Set(v)", i, fields(u), fields(v));
    });
    forCases("VectorR3::SetZero", 4, [&](Inputs& in, int i) {
        VectorR3 v = anyVector(in);
        // The old value goes into the line as the input, although the expected result doesn't
        // depend on it.
        const VectorR3 before = v;
        v.SetZero();
        out.line("VectorR3::SetZero", i, fields(before), fields(v));
    });
    forCases("VectorR3::SetUnitX", 4, [&](Inputs& in, int i) {
        VectorR3 v = anyVector(in);
        const VectorR3 before = v;
        v.SetUnitX();
        out.line("VectorR3::SetUnitX", i, fields(before), fields(v));
    });
    forCases("VectorR3::SetUnitY", 4, [&](Inputs& in, int i) {
        VectorR3 v = anyVector(in);
        const VectorR3 before = v;
        v.SetUnitY();
        out.line("VectorR3::SetUnitY", i, fields(before), fields(v));
    });

    // Two vectors: unrelated, parallel, opposite, equal, or with special values.
    auto pair = [](Inputs& in, VectorR3& u, VectorR3& v) {
        // v is often derived from u, so u is set first. Values 4 and 5 reach the default, which
        // makes a third of the pairs two separate ordinary vectors.
        switch (in.below(6)) {
        case 0:
            u = ordinaryVector(in);
            v = scaledBy(in.ordinary(), u);
            break;
        case 1:
            u = ordinaryVector(in);
            // Multiplying by -1 is exact, so for finite components u + v cancels to zero without a
            // rounding error.
            v = scaledBy(-1.0, u);
            break;
        case 2:
            u = unitVector(in);
            v = unitVector(in);
            break;
        case 3:
            u = anyVector(in);
            v = anyVector(in);
            break;
        default:
            u = ordinaryVector(in);
            v = ordinaryVector(in);
            break;
        }
    };
    const int n = kRandom;
    forCases("VectorR3::operator+=", n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        pair(in, u, v);
        // The compound operators change their left operand, so they act on the copy r and the line
        // can still show u.
        VectorR3 r = u;
        r += v;
        out.line("VectorR3::operator+=", i, fields(u, v), fields(r));
    });
    forCases("VectorR3::operator-=", n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        pair(in, u, v);
        VectorR3 r = u;
        r -= v;
        out.line("VectorR3::operator-=", i, fields(u, v), fields(r));
    });
    forCases("VectorR3::operator*=(s)", n, [&](Inputs& in, int i) {
        const VectorR3 u = anyVector(in);
        const double s = in.any();
        VectorR3 r = u;
        r *= s;
        out.line("VectorR3::operator*=(s)", i, fields(u, s), fields(r));
    });
    forCases("VectorR3::operator/=(s)", n, [&](Inputs& in, int i) {
        const VectorR3 u = anyVector(in);
        const double s = in.any();
        VectorR3 r = u;
        r /= s;
        out.line("VectorR3::operator/=(s)", i, fields(u, s), fields(r));
    });
    forCases("VectorR3::operator*=(v)", n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        pair(in, u, v);
        VectorR3 r = u;
        r *= v;
        out.line("VectorR3::operator*=(v)", i, fields(u, v), fields(r));
    });
    forCases("VectorR3::operator*=(self)", 8, [&](Inputs& in, int i) {
        // Here the right operand is the object being written. A component stored before the others
        // have been computed would spoil them, and the fixed (1, 2, 3) of case 0 makes that easy
        // to check by hand.
        const VectorR3 u = i == 0 ? VectorR3(1.0, 2.0, 3.0) : finiteVector(in);
        VectorR3 r = u;
        r *= r;
        out.line("VectorR3::operator*=(self)", i, fields(u), fields(r));
    });
    forCases("operator+(VectorR3,VectorR3)", n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        pair(in, u, v);
        out.line("operator+(VectorR3,VectorR3)", i, fields(u, v), fields(u + v));
    });
    forCases("operator*(double,VectorR3)", n, [&](Inputs& in, int i) {
        const double s = in.any();
        const VectorR3 u = anyVector(in);
        out.line("operator*(double,VectorR3)", i, fields(s, u), fields(s * u));
    });
    forCases("operator/(VectorR3,double)", n, [&](Inputs& in, int i) {
        const VectorR3 u = anyVector(in);
        // One divisor in eight is an edge value; the others are ordinary, so that the quotients
        // don't all collapse into zeros, infinities and NaNs.
        const double s = in.below(8) == 0 ? in.edge() : in.ordinary();
        out.line("operator/(VectorR3,double)", i, fields(u, s), fields(u / s));
    });
    forCases("operator^(VectorR3,VectorR3)", n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        pair(in, u, v);
        out.line("operator^(VectorR3,VectorR3)", i, fields(u, v), fields(u ^ v));
    });

    // One vector of any kind, for the norms.
    auto single = [](Inputs& in) {
        switch (in.below(6)) {
        case 0:
            return unitVector(in);
        case 1:
            return anyVector(in);
        case 2: {
            VectorR3 v = ordinaryVector(in);
            // The square of a component of 2^512 or more exceeds the largest double, so the
            // squared length can overflow while the length itself would still fit.
            v.x = in.scaled(500, 1000);
            return v;
        }
        case 3: {
            VectorR3 v;
            // The smallest positive double is 2^-1074, so the squares of components this small
            // underflow to zero although the vector isn't zero. z keeps its default.
            v.x = in.scaled(-1070, -1000);
            v.y = in.scaled(-1070, -1000);
            return v;
        }
        default:
            return ordinaryVector(in);
        }
    };
    forCases("VectorR3::NormSq", n, [&](Inputs& in, int i) {
        const VectorR3 u = single(in);
        out.line("VectorR3::NormSq", i, fields(u), fields(u.NormSq()));
    });
    forCases("VectorR3::Norm", n, [&](Inputs& in, int i) {
        const VectorR3 u = single(in);
        out.line("VectorR3::Norm", i, fields(u), fields(u.Norm()));
    });
    forCases("VectorR3::Normalize", n, [&](Inputs& in, int i) {
        // Case 0 is the zero vector, which has no direction to keep, so the line pins down what
        // Normalize leaves there.
        const VectorR3 u = i == 0 ? VectorR3() : single(in);
        VectorR3 r = u;
        r.Normalize();
        out.line("VectorR3::Normalize", i, fields(u), fields(r));
    });
    forCases("VectorR3::MaxAbs", n, [&](Inputs& in, int i) {
        const VectorR3 u = single(in);
        out.line("VectorR3::MaxAbs", i, fields(u), fields(u.MaxAbs()));
    });

    // GetOrtho around its branch: components at and near ±0.5, NaNs.
    auto orthoInput = [&](Inputs& in) {
        switch (in.below(5)) {
        case 0: {
            const double h = in.coin() ? 0.5 : -0.5;
            // This gives the double just below h, h itself and the one just above, so both sides
            // of a comparison with 0.5 are reached as well as equality. The cast keeps 0 - 1 from
            // wrapping in unsigned arithmetic.
            const double c = Inputs::ulps(h, static_cast<int>(in.below(3)) - 1);
            const bool first = in.coin();
            // The other component stays well below 0.5 in size, so c alone sits at the threshold;
            // the coin decides whether that is x or y.
            const double other = in.scaled(-3, -2);
            const double z = in.ordinary();
            return first ? VectorR3(c, other, z) : VectorR3(other, c, z);
        }
        case 1:
            return anyVector(in);
        default:
            return unitVector(in);
        }
    };
    forCases("GetOrtho(u,v)", n, [&](Inputs& in, int i) {
        const VectorR3 u = orthoInput(in);
        VectorR3 v = anyVector(in);
        GetOrtho(u, v);
        out.line("GetOrtho(u,v)", i, fields(u), fields(v));
    });
    forCases("GetOrtho(u,v,w)", n, [&](Inputs& in, int i) {
        const VectorR3 u = orthoInput(in);
        // v and w are outputs. They start as noise so that a component GetOrtho left alone would
        // show.
        VectorR3 v = anyVector(in);
        VectorR3 w = anyVector(in);
        GetOrtho(u, v, w);
        out.line("GetOrtho(u,v,w)", i, fields(u), fields(v, w));
    });

    forCases("VectorR3::Rotate", 2 * n, [&](Inputs& in, int i) {
        VectorR3 v;
        VectorR3 u = unitVector(in);
        switch (in.below(6)) {
        case 0:
            // A rotation leaves vectors along its axis where they are, so apart from rounding the
            // result should equal v.
            v = scaledBy(in.ordinary(), u); // parallel to the axis
            break;
        case 1: {
            VectorR3 w;
            // GetOrtho fills w from u, so u must already be final here. The zero axis of case 2
            // never reaches this call.
            GetOrtho(u, w); // perpendicular to it
            v = scaledBy(in.ordinary(), w);
            break;
        }
        case 2:
            u.SetZero();
            v = ordinaryVector(in);
            break;
        case 3:
            v = anyVector(in);
            break;
        default:
            v = finiteVector(in);
            break;
        }
        const double theta = in.angle();
        VectorR3 r = v;
        // Rotate takes the angle before the axis, the reverse of SetRotate(u, theta), and the
        // recorded fields follow the order of the call.
        r.Rotate(theta, u);
        out.line("VectorR3::Rotate", i, fields(v, theta, u), fields(r));
    });
    forCases("VectorR3::RotateUnitInDirection", 2 * n, [&](Inputs& in, int i) {
        const VectorR3 v = unitVector(in);
        VectorR3 dir;
        switch (in.below(5)) {
        case 0:
            dir.SetZero();
            break;
        case 1:
            dir = ordinaryVector(in);
            break;
        default: {
            VectorR3 w;
            GetOrtho(v, w);
            // The usual direction is perpendicular to v and scaled by an angle. The other two
            // cases leave that pattern: a zero direction, and an ordinary vector that is in
            // general not perpendicular.
            dir = scaledBy(in.angle(), w);
            break;
        }
        }
        VectorR3 r = v;
        r.RotateUnitInDirection(dir);
        out.line("VectorR3::RotateUnitInDirection", i, fields(v, dir), fields(r));
    });

    forCases("operator<<(VectorR3)", 8, [&](Inputs& in, int i) {
        const VectorR3 u = anyVector(in);
        // The result is the text the stream operator prints, not the numeric fields, so a change
        // of format alone changes this line.
        out.line("operator<<(VectorR3)", i, fields(u), textForm(u));
    });
}

void addMapCases(Record& out)
{
    const int n = kRandom;
    out.line("LinearMapR3()", 0, "", fields(LinearMapR3()));
    out.line("RotationMapR3()", 0, "", fields(RotationMapR3()));
    out.line("RotationMapR3::Identity", 0, "", fields(RotationMapR3::Identity));
    forCases("LinearMapR3(a1..a9)", 8, [&](Inputs& in, int i) {
        // The same nine numbers go through both constructors and Set, so their lines can be
        // compared entry by entry.
        double a[9];
        for (double& x : a) {
            x = in.any();
        }
        const LinearMapR3 m(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        const RotationMapR3 r(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        out.line("LinearMapR3(a1..a9)", i,
                 fields(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), fields(m));
        out.line("RotationMapR3(a1..a9)", i,
                 fields(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), fields(r));
        LinearMapR3 s = anyMap(in);
        s.Set(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        out.line("Matrix3x3::Set", i, fields(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]),
                 fields(s));
        const LinearMapR3 copy(r);
        out.line("LinearMapR3(Matrix3x3)", i, fields(r), fields(copy));
    });
    forCases("Matrix3x3::SetZero", 4, [&](Inputs& in, int i) {
        LinearMapR3 m = anyMap(in);
        const LinearMapR3 before = m;
        m.SetZero();
        out.line("Matrix3x3::SetZero", i, fields(before), fields(m));
        // m has been zeroed by now, so r is built from the saved entries, passed by columns, to
        // give SetIdentity something to overwrite.
        RotationMapR3 r(before.m11, before.m21, before.m31, before.m12, before.m22, before.m32,
                        before.m13, before.m23, before.m33);
        r.SetIdentity();
        out.line("Matrix3x3::SetIdentity", i, fields(before), fields(r));
    });

    forCases("Matrix3x3::Determinant", 2 * n, [&](Inputs& in, int i) {
        // A third of the cases are rotations or nearly so, with a determinant close to 1; the
        // others include singular maps, where the terms cancel and rounding decides what is left.
        const LinearMapR3 m = i % 3 == 0 ? LinearMapR3(rotationLike(in)) : generalMap(in);
        out.line("Matrix3x3::Determinant", i, fields(m), fields(m.Determinant()));
    });

    // Products of general maps, and of rotations with each other.
    auto twoMaps = [](Inputs& in, LinearMapR3& a, LinearMapR3& b) {
        switch (in.below(5)) {
        case 0:
            a = LinearMapR3(rotationLike(in));
            b = LinearMapR3(rotationLike(in));
            break;
        case 1:
            a = generalMap(in);
            // An identity on the right should give a back, which makes a mix-up of rows and
            // columns or of operand order easy to spot.
            b = LinearMapR3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
            break;
        default:
            a = generalMap(in);
            b = generalMap(in);
            break;
        }
    };
    forCases("operator*(LinearMapR3,LinearMapR3)", n, [&](Inputs& in, int i) {
        LinearMapR3 a, b;
        twoMaps(in, a, b);
        out.line("operator*(LinearMapR3,LinearMapR3)", i, fields(a, b), fields(a * b));
    });
    forCases("operator*(RotationMapR3,RotationMapR3)", n, [&](Inputs& in, int i) {
        const RotationMapR3 a = rotationLike(in);
        const RotationMapR3 b = rotationLike(in);
        out.line("operator*(RotationMapR3,RotationMapR3)", i, fields(a, b), fields(a * b));
    });
    // The four products share one signature, so a table of labels and member pointers lets one
    // lambda run them all. Another form with this signature needs just a new row.
    const struct {
        const char* name;
        void (Matrix3x3::*fn)(const Matrix3x3&);
    } inPlace[] = {{
        "Matrix3x3::operator*=",
        &Matrix3x3::operator*= },
        {"Matrix3x3::LeftMultiply", &Matrix3x3::LeftMultiply},
        {"Matrix3x3::LeftMultiplyTranspose", &Matrix3x3::LeftMultiplyTranspose},
        {"Matrix3x3::RightMultiplyTranspose", &Matrix3x3::RightMultiplyTranspose},
    };
    for (const auto& form : inPlace) {
        // The same inputs for all four, so their lines compare side by side.
        forCases("Matrix3x3 in-place products", n, [&](Inputs& in, int i) {
            LinearMapR3 a, b;
            twoMaps(in, a, b);
            LinearMapR3 r = a;
            (r.*form.fn)(b);
            // The label comes from the table row, while the group name passed to forCases is the
            // same for the four rows.
            out.line(form.name, i, fields(a, b), fields(r));
        });
    }

    forCases("LinearMapR3 inverses", 2 * n, [&](Inputs& in, int i) {
        const LinearMapR3 m = i % 4 == 0 ? LinearMapR3(rotationLike(in)) : generalMap(in);
        out.line("LinearMapR3::Inverse", i, fields(m), fields(m.Inverse()));
        // Invert works in place on a copy of the map that Inverse has just been given, so the two
        // lines of a case have the same input and can be compared.
        LinearMapR3 r = m;
        r.Invert();
        out.line("LinearMapR3::Invert", i, fields(m), fields(r));
    });
    forCases("LinearMapR3 symmetric inverses", 2 * n, [&](Inputs& in, int i) {
        LinearMapR3 m;
        // The four kinds are a symmetric map, the same kind with noise above the diagonal, a
        // general map that is usually not symmetric, and a singular one. The last two record what
        // the functions give outside their usual domain.
        switch (i % 4) {
        case 0:
            m = positiveDefinite(in);
            break;
        case 1:
            m = positiveDefinite(in);
            scrambleUpper(in, m);
            break;
        case 2:
            m = generalMap(in);
            break;
        default:
            m = singularMap(in);
            break;
        }
        // The output map starts as noise, so an entry that the two-argument style of call failed
        // to write would show up.
        LinearMapR3 outForm = anyMap(in);
        m.InverseSymmetric(outForm);
        out.line("LinearMapR3::InverseSymmetric(out)", i, fields(m), fields(outForm));
        out.line("LinearMapR3::InverseSymmetric()", i, fields(m), fields(m.InverseSymmetric()));
        LinearMapR3 r = m;
        r.InvertSymmetric();
        out.line("LinearMapR3::InvertSymmetric", i, fields(m), fields(r));
    });
    forCases("LinearMapR3 positive-definite inverses", 2 * n, [&](Inputs& in, int i) {
        LinearMapR3 m = positiveDefinite(in);
        // Odd cases put noise below the diagonal. A form that reads just the upper triangle gives
        // the inverse of the symmetric map all the same.
        if (i % 2 == 1) {
            scrambleLower(in, m);
        }
        LinearMapR3 outForm = anyMap(in);
        m.InversePositiveDefinite(outForm);
        out.line("LinearMapR3::InversePositiveDefinite(out)", i, fields(m), fields(outForm));
        out.line("LinearMapR3::InversePositiveDefinite()", i, fields(m),
                 fields(m.InversePositiveDefinite()));
        LinearMapR3 r = m;
        r.InvertPositiveDefinite();
        out.line("LinearMapR3::InvertPositiveDefinite", i, fields(m), fields(r));
    });
    forCases("LinearMapR3::InvertPositiveSemidefinite", 2 * n, [&](Inputs& in, int i) {
        LinearMapR3 m;
        switch (i % 4) {
        case 0:
            m = positiveDefinite(in);
            break;
        case 1:
            // A diagonal map with one very small entry sits between invertible and singular, where
            // a cutoff on small pivots matters. scaled can give negative values, hence fabs: a
            // negative entry would make the map indefinite.
            m = LinearMapR3(1.0, 0.0, 0.0, 0.0, std::fabs(in.scaled(-30, -10)), 0.0, 0.0, 0.0, 1.0);
            break;
        default:
            m = positiveSemidefinite(in);
            break;
        }
        // 3 and 4 have no common factor, so over twelve cases the noise meets each kind of map
        // above: i = 0 a definite one, i = 9 the small diagonal, i = 3 and 6 semidefinite ones.
        if (i % 3 == 0) {
            scrambleLower(in, m);
        }
        LinearMapR3 r = m;
        r.InvertPositiveSemidefinite();
        out.line("LinearMapR3::InvertPositiveSemidefinite", i, fields(m), fields(r));
    });
    forCases("LinearMapR3::Solve", 2 * n, [&](Inputs& in, int i) {
        const LinearMapR3 m = i % 4 == 0 ? LinearMapR3(rotationLike(in)) : generalMap(in);
        const VectorR3 v = in.below(4) == 0 ? anyVector(in) : ordinaryVector(in);
        out.line("LinearMapR3::Solve", i, fields(m, v), fields(m.Solve(v)));
    });
    forCases("operator<<(Matrix3x3)", 6, [&](Inputs& in, int i) {
        const LinearMapR3 m = anyMap(in);
        out.line("operator<<(Matrix3x3)", i, fields(m), textForm(m));
    });
}

void addRotationCases(Record& out)
{
    const int n = kRandom;
    forCases("RotationMapR3::SetRotate(u,theta)", 2 * n, [&](Inputs& in, int i) {
        const VectorR3 u = unitVector(in);
        const double theta = in.angle();
        // r already holds another rotation, so the line also shows that no entry of the old map
        // survives.
        RotationMapR3 r = rotationLike(in);
        r.SetRotate(u, theta);
        out.line("RotationMapR3::SetRotate(u,theta)", i, fields(u, theta), fields(r));
        AffineMapR3 a = generalAffine(in);
        a.SetRotate(u, theta);
        out.line("AffineMapR3::SetRotate(u,theta)", i, fields(u, theta), fields(a));
        // This function takes the angle first and SetRotate takes the axis first, so the recorded
        // inputs are swapped to match.
        out.line("RotationAxisAngle", i, fields(theta, u), fields(RotationAxisAngle(theta, u)));
    });
    forCases("RotationMapR3::SetRotate(u,sn,cs)", 2 * n, [&](Inputs& in, int i) {
        const VectorR3 u = unitVector(in);
        double sn, cs;
        // In every third case sn and cs are unrelated numbers whose squares needn't add up to 1,
        // so the result needn't be a rotation.
        if (i % 3 == 0) {
            sn = in.any();
            cs = in.any();
        } else {
            const double theta = in.angle();
            // The C library's sine and cosine can round differently between platforms. Since sn
            // and cs are recorded as inputs, that would change the lines themselves.
            sn = elementary::sin(theta);
            cs = elementary::cos(theta);
        }
        RotationMapR3 r = rotationLike(in);
        r.SetRotate(u, sn, cs);
        out.line("RotationMapR3::SetRotate(u,sn,cs)", i, fields(u, sn, cs), fields(r));
        AffineMapR3 a = generalAffine(in);
        a.SetRotate(u, sn, cs);
        out.line("AffineMapR3::SetRotate(u,sn,cs)", i, fields(u, sn, cs), fields(a));
        // The cosine comes before the sine here, but after it in SetRotate(u, sn, cs). Both are
        // doubles, so the compiler won't catch a swap.
        out.line("RotationAxisCosSin", i, fields(cs, sn, u), fields(RotationAxisCosSin(cs, sn, u)));
    });
    forCases("RotationMapR3::SetRotateYThenX", n, [&](Inputs& in, int i) {
        const double a = in.angle();
        const double b = in.angle();
        RotationMapR3 r = rotationLike(in);
        r.SetRotateYThenX(a, b);
        out.line("RotationMapR3::SetRotateYThenX", i, fields(a, b), fields(r));
    });
    forCases("RotationMapR3::ReNormalize", 2 * n, [&](Inputs& in, int i) {
        RotationMapR3 m;
        switch (i % 5) {
        case 0:
            m = rotation(in);
            break;
        case 1:
            // Each column has length 2, far more than the small relative errors that nearRotation
            // adds, so this shows how the correction copes with a large error.
            m = RotationMapR3(2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 2.0);
            break;
        default:
            m = nearRotation(in);
            break;
        }
        RotationMapR3 r = m;
        r.ReNormalize();
        out.line("RotationMapR3::ReNormalize", i, fields(m), fields(r));
        const VectorR3 t = anyVector(in);
        // The affine map gets the same linear part as m and a noisy translation. The translation
        // is part of the recorded input, so any change to it can be seen.
        AffineMapR3 a(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33, t.x, t.y, t.z);
        const AffineMapR3 before = a;
        a.ReNormalize();
        out.line("AffineMapR3::ReNormalize", i, fields(before), fields(a));
    });
    forCases("RotationMapR3 angle and axis", 3 * n, [&](Inputs& in, int i) {
        const RotationMapR3 m = i % 8 == 0 ? halfTurn(in) : rotationLike(in);
        out.line("RotationMapR3::RotationAngle", i, fields(m), fields(m.RotationAngle()));
        // Both outputs start as noise and are recorded together with found, so when no axis is
        // found the line shows whether they were written.
        VectorR3 u = anyVector(in);
        double theta = in.any();
        const bool found = m.RotationAxisAndAngle(u, theta);
        out.line("RotationMapR3::RotationAxisAndAngle", i, fields(m), fields(found, u, theta));
    });

    // Unit vectors at every kind of angle, and the degenerate cases: equal,
    // opposite, nearly so, and a zero first vector.
    auto unitPair = [](Inputs& in, VectorR3& from, VectorR3& to) {
        from = unitVector(in);
        // Values 5 to 7 reach the default and give unrelated directions; the first five are the
        // degenerate pairs. Both arguments are outputs, and to is built from from, so from has to
        // be set first.
        switch (in.below(8)) {
        case 0:
            to = from;
            break;
        case 1:
            // For exactly opposite vectors the cross product is zero, so it can't supply the axis
            // of the half-turn.
            to = scaledBy(-1.0, from);
            break;
        case 2: {
            VectorR3 w;
            GetOrtho(from, w);
            to = from;
            to.RotateUnitInDirection(scaledBy(in.scaled(-60, -20), w));
            break;
        }
        case 3: {
            VectorR3 w;
            GetOrtho(from, w);
            // The start is the opposite vector. w is perpendicular to it as well, since negating a
            // vector doesn't change what is perpendicular to it, so the small turn gives an almost
            // opposite pair.
            to = scaledBy(-1.0, from);
            to.RotateUnitInDirection(scaledBy(in.scaled(-60, -20), w));
            break;
        }
        case 4:
            from.SetZero();
            to = unitVector(in);
            break;
        default:
            to = unitVector(in);
            break;
        }
    };
    forCases("RotateToMap", 2 * n, [&](Inputs& in, int i) {
        VectorR3 from, to;
        unitPair(in, from, to);
        out.line("RotateToMap", i, fields(from, to), fields(RotateToMap(from, to)));
    });
    forCases("RotateToMapAnyLength", 2 * n, [&](Inputs& in, int i) {
        VectorR3 from, to;
        unitPair(in, from, to);
        switch (in.below(4)) {
        case 0:
            break;
        case 1:
            to.SetZero();
            break;
        default:
            // The factor for from may be negative and flips it, while fabs keeps the direction of
            // to. An equal pair can therefore become an opposite one, and the other way round.
            from = scaledBy(in.wide(), from);
            to = scaledBy(std::fabs(in.wide()), to);
            break;
        }
        out.line("RotateToMapAnyLength", i, fields(from, to),
                 fields(RotateToMapAnyLength(from, to)));
    });
    // Parallel and opposite vectors far from unit length, whose dot product
    // or squared length leaves the range of doubles; powers of two keep them
    // exactly parallel (except where a component becomes subnormal and
    // loses bits). Two huge vectors are in cases_extreme_lengths.cpp.
    forCases("RotateToMapAnyLength extremes", 30, [&](Inputs& in, int i) {
        // The rows are the exponents of the two lengths. With -600 and -600 the dot product is
        // near 2^-1200 and underflows to zero; with 600 and -600 it stays near 1, but the squared
        // length of from overflows. Thirty cases use each of the six rows five times.
        static const int exponents[][2] = {
            {-600, -600}, {-600, 600}, {600, -600}, {-1060, 0}, {0, -1060}, {-1074, -1074},
        };
        const VectorR3 u = unitVector(in);
        const int* e = exponents[i % 6];
        const VectorR3 from = scaledBy(std::ldexp(1.0, e[0]), u);
        // The coin makes the vectors opposite instead of parallel, so both ends of the angle range
        // meet the extreme lengths.
        const VectorR3 to = scaledBy(in.coin() ? -std::ldexp(1.0, e[1]) : std::ldexp(1.0, e[1]), u);
        out.line("RotateToMapAnyLength(extreme)", i, fields(from, to),
                 fields(RotateToMapAnyLength(from, to)));
    });
}

void addAffineCases(Record& out)
{
    const int n = kRandom;
    forCases("AffineMapR3(a1..a12)", 8, [&](Inputs& in, int i) {
        double a[12];
        for (double& x : a) {
            x = in.any();
        }
        const AffineMapR3 m(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                            a[11]);
        // Storage order as well, since it differs from the argument order.
        const double* s = &m.m11;
        out.line("AffineMapR3(a1..a12)", i,
                 fields(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]),
                 fields(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11]));
        // p starts with a noisy translation and is saved before the call, so the line shows what
        // SetLinearPart does to the translation as well as to the nine entries.
        AffineMapR3 p = anyAffine(in);
        const AffineMapR3 before = p;
        p.SetLinearPart(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        out.line("AffineMapR3::SetLinearPart", i,
                 fields(before, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), fields(p));
    });
    auto affineLike = [](Inputs& in) {
        return in.below(3) == 0 ? rigidMotion(in) : generalAffine(in);
    };
    forCases("AffineMapR3 compositions", 2 * n, [&](Inputs& in, int i) {
        const AffineMapR3 a = affineLike(in);
        const AffineMapR3 b = affineLike(in);
        // One linear map is used on both sides, after a and before b, so the two mixed products of
        // a case share it.
        const LinearMapR3 m = generalMap(in);
        out.line("operator*(AffineMapR3,AffineMapR3)", i, fields(a, b), fields(a * b));
        AffineMapR3 r = a;
        r *= b;
        out.line("AffineMapR3::operator*=", i, fields(a, b), fields(r));
        out.line("operator*(AffineMapR3,LinearMapR3)", i, fields(a, m), fields(a * m));
        out.line("operator*(LinearMapR3,AffineMapR3)", i, fields(m, b), fields(m * b));
    });
    forCases("AffineMapR3 inverses", 2 * n, [&](Inputs& in, int i) {
        AffineMapR3 a = affineLike(in);
        // One case in eight gets a singular linear part, for which no inverse exists; the
        // translation stays as it was drawn. The entries are passed by columns.
        if (i % 8 == 7) {
            const LinearMapR3 s = singularMap(in);
            a.SetLinearPart(s.m11, s.m21, s.m31, s.m12, s.m22, s.m32, s.m13, s.m23, s.m33);
        }
        out.line("AffineMapR3::Inverse", i, fields(a), fields(a.Inverse()));
        AffineMapR3 r = a;
        r.Invert();
        out.line("AffineMapR3::Invert", i, fields(a), fields(r));
    });
    forCases("AffineMapR3::GetScrewMotion", 3 * n, [&](Inputs& in, int i) {
        AffineMapR3 a = i % 6 == 5 ? generalAffine(in) : rigidMotion(in);
        // An identity linear part turns the map into a pure translation, which has no axis of
        // rotation, or into the identity if the translation is zero too. i = 3 is the first such
        // case.
        if (i % 7 == 3) {
            a.SetLinearPart(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
        }
        // The four outputs start as noise, so the line shows which of them are written when no
        // screw motion is found.
        VectorR3 point = anyVector(in);
        VectorR3 direction = anyVector(in);
        double slide = in.any();
        double angle = in.any();
        const bool found = a.GetScrewMotion(point, direction, slide, angle);
        out.line("AffineMapR3::GetScrewMotion", i, fields(a),
                 fields(found, point, direction, slide, angle));
    });
    forCases("operator<<(AffineMapR3)", 6, [&](Inputs& in, int i) {
        const AffineMapR3 a = anyAffine(in);
        out.line("operator<<(AffineMapR3)", i, fields(a), textForm(a));
    });
}

// Two vectors for the value operators: unrelated, parallel, opposite, equal
// up to the sign of a zero or a unit in the last place, or with special values.
void vectorPair(Inputs& in, VectorR3& u, VectorR3& v)
{
    // The first five cases relate v to u, case 5 draws two vectors of any kind, and 6 and 7 reach
    // the default with two ordinary ones.
    switch (in.below(8)) {
    case 0:
        u = ordinaryVector(in);
        v = scaledBy(in.ordinary(), u);
        break;
    case 1:
        u = ordinaryVector(in);
        v = scaledBy(-1.0, u);
        break;
    case 2:
        u = anyVector(in);
        // A NaN compares unequal to itself, so even an exact copy needn't count as equal to u.
        v = u;
        break;
    case 3: {
        u = ordinaryVector(in);
        v = u;
        // The two zeros compare equal although their bits differ, so the comparison operators must
        // treat the vectors as equal. Indexing from x needs x, y and z to be consecutive.
        const unsigned k = in.below(3);
        (&u.x)[k] = 0.0;
        (&v.x)[k] = -0.0;
        break;
    }
    case 4:
        u = ordinaryVector(in);
        v = u;
        // A single step up or down is the smallest difference there is, so it would expose a
        // comparison that allows a tolerance.
        v.y = Inputs::ulps(v.y, in.coin() ? 1 : -1);
        break;
    case 5:
        u = anyVector(in);
        v = anyVector(in);
        break;
    default:
        u = ordinaryVector(in);
        v = ordinaryVector(in);
        break;
    }
}

void addVectorValueCases(Record& out)
{
    const int n = kRandom;
    out.line("Cross(VectorR3,VectorR3)(zero)", 0, fields(VectorR3(), VectorR3(1.0, 2.0, 3.0)),
             fields(Cross(VectorR3(), VectorR3(1.0, 2.0, 3.0))));
    forCases("VectorR3 value operators", 2 * n, [&](Inputs& in, int i) {
        VectorR3 u, v;
        vectorPair(in, u, v);
        const double s = in.any();
        out.line("operator-(VectorR3,VectorR3)", i, fields(u, v), fields(u - v));
        out.line("operator-(VectorR3)", i, fields(u), fields(-u));
        out.line("operator*(VectorR3,double)", i, fields(u, s), fields(u * s));
        out.line("operator==(VectorR3,VectorR3)", i, fields(u, v), fields(u == v));
        out.line("operator!=(VectorR3,VectorR3)", i, fields(u, v), fields(u != v));
        out.line("Dot(VectorR3,VectorR3)", i, fields(u, v), fields(Dot(u, v)));
        out.line("Cross(VectorR3,VectorR3)", i, fields(u, v), fields(Cross(u, v)));
        // With separately rounded products the terms of each component are equal and cancel to
        // zero for moderate values. A fused multiply-add can leave a small remainder, and
        // infinities give NaN.
        out.line("Cross(VectorR3,VectorR3)(self)", i, fields(u), fields(Cross(u, u)));
    });
}

// A vector for the maps to act on: ordinary, any (infinities and NaNs
// included), or zero.
VectorR3 operand(Inputs& in)
{
    switch (in.below(6)) {
    case 0:
        return VectorR3();
    case 1:
        return anyVector(in);
    default:
        return ordinaryVector(in);
    }
}

void addMapOnVectorCases(Record& out)
{
    const int n = kRandom;
    forCases("Matrix3x3 on vectors", 2 * n, [&](Inputs& in, int i) {
        const LinearMapR3 a = generalMap(in);
        // One case in eight asks for a half-turn outright, on top of those that rotationLike
        // itself returns now and then.
        const RotationMapR3 r = i % 8 == 0 ? halfTurn(in) : rotationLike(in);
        const VectorR3 v = operand(in);
        out.line("operator*(LinearMapR3,VectorR3)", i, fields(a, v), fields(a * v));
        out.line("operator*(RotationMapR3,VectorR3)", i, fields(r, v), fields(r * v));
        out.line("TransposeTimes(LinearMapR3,VectorR3)", i, fields(a, v),
                 fields(TransposeTimes(a, v)));
        out.line("TransposeTimes(RotationMapR3,VectorR3)", i, fields(r, v),
                 fields(TransposeTimes(r, v)));
    });
    forCases("AffineMapR3 on vectors", 2 * n, [&](Inputs& in, int i) {
        const AffineMapR3 a = in.below(3) == 0 ? rigidMotion(in) : generalAffine(in);
        const VectorR3 p = operand(in);
        // The same p goes through the full map and through TransformDirection, so the two lines
        // can be compared directly.
        out.line("operator*(AffineMapR3,VectorR3)", i, fields(a, p), fields(a * p));
        out.line("AffineMapR3::TransformDirection", i, fields(a, p),
                 fields(a.TransformDirection(p)));
    });
}

// The parameter is a reference to an array of exactly nine floats, so passing an array of another
// size doesn't compile.
std::string floatFields(const float (&f)[9])
{
    std::string s;
    for (float x : f) {
        putField(s, x);
    }
    return s;
}

void addAffineAdditionCases(Record& out)
{
    const int n = kRandom;
    out.line("AffineMapR3()", 0, "", fields(AffineMapR3()));
    forCases("AffineMapR3 setters", 8, [&](Inputs& in, int i) {
        AffineMapR3 a = anyAffine(in);
        const AffineMapR3 before = a;
        a.SetIdentity();
        out.line("AffineMapR3::SetIdentity", i, fields(before), fields(a));
        const VectorR3 t = anyVector(in);
        // SetIdentity has overwritten a, so the saved map is put back before SetTranslation is
        // tried on it.
        a = before;
        a.SetTranslation(t);
        out.line("AffineMapR3::SetTranslation", i, fields(before, t), fields(a));
    });
    forCases("AffineMapR3 homogeneous form", n, [&](Inputs& in, int i) {
        const AffineMapR3 a = generalAffine(in);
        out.line("ToLinearMapR4(AffineMapR3)", i, fields(a), fields(ToLinearMapR4(a)));
        LinearMapR4 m;
        // This needs sixteen consecutive doubles starting at m11. All are noise, so the bottom row
        // is generally not 0 0 0 1, while an AffineMapR3 has room for just twelve of the entries.
        double* e = &m.m11;
        for (int k = 0; k < 16; ++k) {
            e[k] = in.any();
        }
        out.line("ToAffineMapR3(Matrix4x4)", i, fields(m), fields(ToAffineMapR3(m)));
    });
    forCases("3x3 CopyToFloats", n, [&](Inputs& in, int i) {
        LinearMapR3 m = anyMap(in);
        if (i % 4 == 0) {
            // Doubles from 2^128 up are beyond the range of float. The small entry lies below
            // 2^-126, where floats become subnormal, and below 2^-150 it rounds to zero.
            m.m22 = in.scaled(120, 1000);
            m.m13 = in.scaled(-160, -127);
        }
        float f[9];
        m.CopyToFloats(f);
        out.line("Matrix3x3::CopyToFloats", i, fields(m), floatFields(f));
        const AffineMapR3 a = anyAffine(in);
        // f is reused; it still holds the entries of m until this call overwrites them.
        a.CopyLinearPartToFloats(f);
        out.line("AffineMapR3::CopyLinearPartToFloats", i, fields(a), floatFields(f));
    });
    forCases("AffineMapR3::NormalMatrix", 2 * n, [&](Inputs& in, int i) {
        AffineMapR3 a = i % 3 == 0 ? rigidMotion(in) : generalAffine(in);
        // A singular linear part has no inverse transpose, so these cases record what NormalMatrix
        // returns when a formula that divides by the determinant would fail.
        if (i % 8 == 7) {
            const LinearMapR3 s = singularMap(in);
            a.SetLinearPart(s.m11, s.m21, s.m31, s.m12, s.m22, s.m32, s.m13, s.m23, s.m33);
        }
        out.line("AffineMapR3::NormalMatrix", i, fields(a), fields(a.NormalMatrix()));
    });
}

} // namespace

// The order of the calls is the order in which the groups reach out, so a new group added at the
// end leaves the earlier lines where they are.
void addR3Cases(Record& out)
{
    addVectorCases(out);
    addMapCases(out);
    addRotationCases(out);
    addAffineCases(out);
    addVectorValueCases(out);
    addMapOnVectorCases(out);
    addAffineAdditionCases(out);
}
