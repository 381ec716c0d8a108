/*
 * Produces reference lines for the R4 vector, matrix, linear map and rotation operations. Each
 * section hands forCases a label, a count and a lambda; the lambda draws arguments from Inputs,
 * runs an operation and passes Record a name, a case index, the argument fields and the result
 * fields. The small builders at the top turn raw draws into unit vectors, orthonormal frames,
 * rotations and general maps that the sections share. Draws come from one Inputs object passed by
 * reference, so reordering them inside a case can change its arguments. Nothing here judges a
 * result; odd arguments are recorded like ordinary ones.
 */
#include "cases.h"

#include "case_inputs.h"
#include "elementary.h"
#include "inputs.h"

#include <cmath>

namespace {

// Base case count for the larger sections, which use it directly or doubled or tripled: 40, 80 or
// 120 cases. Changing it alters the size of all of those sections at once.
const int kRandom = 40;

// The member pointer chooses which Inputs draw supplies the components, so this builder and
// ordinaryVector differ only in the kind of numbers they ask for.
VectorR4 anyVector(Inputs& in)
{
    return vectorR4Of(in, &Inputs::any);
}

VectorR4 ordinaryVector(Inputs& in)
{
    return vectorR4Of(in, &Inputs::ordinary);
}

// Expects k from 0 to 3; a larger k matches no component and gives the zero vector. axis(2, -1.0)
// gives (0, 0, -1, 0).
VectorR4 axis(unsigned k, double s)
{
    return VectorR4(k == 0 ? s : 0.0, k == 1 ? s : 0.0, k == 2 ? s : 0.0, k == 3 ? s : 0.0);
}

// A signed coordinate axis, the diagonal direction, or a normalised random vector.
VectorR4 unitVector(Inputs& in)
{
    switch (in.below(8)) {
    case 0: {
        const unsigned k = in.below(4);
        return axis(k, in.coin() ? 1.0 : -1.0);
    }
    case 1: {
        // The two signs are drawn in separate statements because C++ does not fix the order in
        // which function arguments are evaluated. Four components of size 0.5 give a squared
        // length of 4 * 0.25 = 1 exactly, so no normalising is needed. Only y and w change sign.
        const double y = in.coin() ? 0.5 : -0.5;
        const double w = in.coin() ? 0.5 : -0.5;
        return VectorR4(0.5, y, 0.5, w);
    }
    default: {
        VectorR4 u = ordinaryVector(in);
        u.Normalize();
        return u;
    }
    }
}

// A unit vector perpendicular to the unit vector u (up to rounding), made by
// the library's own projection.
VectorR4 perpendicularUnit(Inputs& in, const VectorR4& u)
{
    // Draws again until enough of the vector survives the projection. A draw almost parallel to u
    // leaves a remainder made largely of rounding error, and normalising that would blow the error
    // up to unit size. The limit 0.01 applies to the squared length, so the remainder must be
    // longer than 0.1. A NaN fails the comparison too and causes another draw.
    for (;;) {
        VectorR4 p = ProjectPerpUnitDiff(ordinaryVector(in), u);
        if (p.NormSq() > 0.01) {
            p.Normalize();
            return p;
        }
    }
}

// Three orthonormal columns: signed coordinate axes, or random ones.
void frame(Inputs& in, VectorR4& u1, VectorR4& u2, VectorR4& u3)
{
    if (in.below(4) == 0) {
        const unsigned a = in.below(4);
        // The offset from a is 1, 2 or 3, so after the wrap b cannot equal a. With a = 2 and a
        // draw of 1, b is (2 + 1 + 1) % 4 = 0.
        const unsigned b = (a + 1 + in.below(3)) % 4;
        unsigned c = 0;
        // Finds the lowest index that neither a nor b uses. Two of the four indices are free, so
        // the search ends within range.
        while (c == a || c == b) {
            ++c;
        }
        // Half of the time the highest free index replaces the lowest, so both free axes can be
        // chosen. For a = 0 and b = 2 the choice is between 1 and 3. The unsigned counter cannot
        // wrap below zero, because a free index is met first.
        if (in.coin()) {
            for (c = 3; c == a || c == b; --c) {
            }
        }
        u1 = axis(a, in.coin() ? 1.0 : -1.0);
        u2 = axis(b, in.coin() ? 1.0 : -1.0);
        u3 = axis(c, in.coin() ? 1.0 : -1.0);
        return;
    }
    // The first column may itself be an axis or a diagonal, since unitVector picks among its own
    // kinds. The second is built against it, and the third against both.
    u1 = unitVector(in);
    u2 = perpendicularUnit(in, u1);
    for (;;) {
        // Removes the u1 part first and the u2 part second. Because u2 is perpendicular to u1, the
        // second projection does not bring back any u1 part beyond rounding. The length limit
        // serves the same purpose as in perpendicularUnit.
        VectorR4 p = ProjectPerpUnitDiff(ProjectPerpUnitDiff(ordinaryVector(in), u1), u2);
        if (p.NormSq() > 0.01) {
            p.Normalize();
            u3 = p;
            return;
        }
    }
}

LinearMapR4 anyMap(Inputs& in)
{
    return entriesOf<LinearMapR4>(in, &Inputs::any);
}

LinearMapR4 ordinaryMap(Inputs& in)
{
    return entriesOf<LinearMapR4>(in, &Inputs::ordinary);
}

// Takes three orthonormal columns from frame and leaves the fourth to CompleteRotation, so the
// result depends on the library's own completion as well as on the draws.
RotationMapR4 rotation(Inputs& in)
{
    VectorR4 u1, u2, u3;
    frame(in, u1, u2, u3);
    RotationMapR4 r;
    CompleteRotation(u1, u2, u3, r);
    return r;
}

// A rotation with every entry moved by a relative error of up to about 2^-10.
RotationMapR4 nearRotation(Inputs& in)
{
    return perturbed(rotation(in), in, -10);
}

// General maps, rotations, translations, projections and singular maps.
LinearMapR4 generalMap(Inputs& in)
{
    switch (in.below(10)) {
    case 0:
        return anyMap(in);
    case 1:
        return LinearMapR4(rotation(in));
    case 2: {
        LinearMapR4 m;
        const VectorR4 t = ordinaryVector(in);
        return m.SetTranslation(t.x, t.y, t.z);
    }
    case 3: {
        LinearMapR4 m;
        // The bounds are drawn into named variables one statement at a time, which fixes the order
        // of the draws; as direct arguments their order would be up to the compiler.
        const double left = -in.unitInterval();
        const double right = in.unitInterval();
        const double bottom = -in.ordinary();
        const double top = in.unitInterval();
        const double near = in.ordinary();
        const double far = in.wide();
        return m.SetOrthographic(left, right, bottom, top, near, far);
    }
    case 4: {
        LinearMapR4 m = ordinaryMap(in);
        // Two equal columns make the determinant zero in exact arithmetic, so the inverse and
        // solve sections also meet singular maps.
        m.SetColumn3(m.Column1());
        return m;
    }
    default:
        return ordinaryMap(in);
    }
}

void addVectorCases(Record& out)
{
    const int n = kRandom;
    // Cases without arguments use index 0 and an empty argument field.
    out.line("VectorR4()", 0, "", fields(VectorR4()));
    out.line("VectorR4::Zero", 0, "", fields(VectorR4::Zero));
    forCases("VectorR4(x,y,z,w)", 8, [&](Inputs& in, int i) {
        const double x = in.any(), y = in.any(), z = in.any(), w = in.any();
        out.line("VectorR4(x,y,z,w)", i, fields(x, y, z, w), fields(VectorR4(x, y, z, w)));
        // The target starts with unrelated contents that are not listed among the arguments, so a
        // component that Set left untouched would show up in the result. Many later cases prepare
        // their target in the same way.
        VectorR4 v = anyVector(in);
        v.Set(x, y, z, w);
        out.line("VectorR4::Set", i, fields(x, y, z, w), fields(v));
    });

    // Mixes parallel pairs, pairs from the any draw, unit pairs and independent ordinary pairs. In
    // the parallel branch v is a multiple of u, so their difference is parallel to both.
    auto pair = [](Inputs& in, VectorR4& u, VectorR4& v) {
        switch (in.below(5)) {
        case 0:
            u = ordinaryVector(in);
            v = scaledBy(in.ordinary(), u);
            break;
        case 1:
            u = anyVector(in);
            v = anyVector(in);
            break;
        case 2:
            u = unitVector(in);
            v = unitVector(in);
            break;
        default:
            u = ordinaryVector(in);
            v = ordinaryVector(in);
            break;
        }
    };
    forCases("VectorR4 two-vector operations", 2 * n, [&](Inputs& in, int i) {
        VectorR4 u, v;
        pair(in, u, v);
        // The compound operators change their left side, so they work on a copy and u stays intact
        // for the argument field and for the operations that follow.
        VectorR4 r = u;
        r -= v;
        out.line("VectorR4::operator-=", i, fields(u, v), fields(r));
        out.line("operator+(VectorR4,VectorR4)", i, fields(u, v), fields(u + v));
        out.line("operator-(VectorR4,VectorR4)", i, fields(u, v), fields(u - v));
        out.line("operator^(VectorR4,VectorR4)", i, fields(u, v), fields(u ^ v));
    });
    forCases("VectorR4 scalar operations", n, [&](Inputs& in, int i) {
        const VectorR4 u = anyVector(in);
        const double s = in.any();
        VectorR4 r = u;
        r /= s;
        out.line("VectorR4::operator/=(s)", i, fields(u, s), fields(r));
        out.line("operator/(VectorR4,double)", i, fields(u, s), fields(u / s));
        out.line("operator*(double,VectorR4)", i, fields(s, u), fields(s * u));
    });
    forCases("VectorR4 norms", n, [&](Inputs& in, int i) {
        VectorR4 u;
        switch (in.below(5)) {
        case 0:
            u = unitVector(in);
            break;
        case 1:
            u = anyVector(in);
            break;
        case 2:
            u = ordinaryVector(in);
            // Makes one component huge so that its square can leave the range of double: 2^600 is
            // finite, but its square 2^1200 is not, as doubles end just below 2^1024. The true
            // length is still representable.
            u.x = in.scaled(500, 1000);
            break;
        default:
            // Index 0 takes the default-constructed vector only if the switch lands in this
            // branch; it then makes no further draw.
            u = i == 0 ? VectorR4() : ordinaryVector(in);
            break;
        }
        out.line("VectorR4::NormSq", i, fields(u), fields(u.NormSq()));
        out.line("VectorR4::Norm", i, fields(u), fields(u.Norm()));
        VectorR4 r = u;
        r.Normalize();
        out.line("VectorR4::Normalize", i, fields(u), fields(r));
    });
    forCases("ProjectPerpUnitDiff", 2 * n, [&](Inputs& in, int i) {
        const VectorR4 v = unitVector(in);
        VectorR4 u;
        // Besides general vectors, u may equal v or its opposite. Nothing perpendicular to v is
        // then left, and the recorded result is zero or pure rounding error.
        switch (in.below(5)) {
        case 0:
            u = v;
            break;
        case 1:
            u = scaledBy(-1.0, v);
            break;
        case 2:
            u = anyVector(in);
            break;
        default:
            u = ordinaryVector(in);
            break;
        }
        out.line("ProjectPerpUnitDiff", i, fields(u, v), fields(ProjectPerpUnitDiff(u, v)));
    });
    forCases("VectorR4::RotateUnitInDirection", 2 * n, [&](Inputs& in, int i) {
        const VectorR4 v = unitVector(in);
        VectorR4 dir;
        if (in.below(6) != 0) {
            // The length of dir carries the angle and its direction says where v turns, so a unit
            // perpendicular is scaled by the angle. The angle is drawn in its own statement to
            // come before the draws of perpendicularUnit. When the test above fails, dir keeps its
            // default-constructed value.
            const double angle = in.angle();
            dir = scaledBy(angle, perpendicularUnit(in, v));
        }
        VectorR4 r = v;
        r.RotateUnitInDirection(dir);
        out.line("VectorR4::RotateUnitInDirection", i, fields(v, dir), fields(r));
    });
    forCases("operator<<(VectorR4)", 8, [&](Inputs& in, int i) {
        const VectorR4 u = anyVector(in);
        out.line("operator<<(VectorR4)", i, fields(u), textForm(u));
    });
}

void addMatrixCases(Record& out)
{
    const int n = kRandom;
    forCases("Matrix4x4 columns", 8, [&](Inputs& in, int i) {
        const LinearMapR4 m = anyMap(in);
        out.line("Matrix4x4::Column1..4", i, fields(m),
                 fields(m.Column1(), m.Column2(), m.Column3(), m.Column4()));
        const VectorR4 a = anyVector(in), b = anyVector(in), c = anyVector(in), d = anyVector(in);
        LinearMapR4 byVector = m;
        byVector.SetColumn1(a);
        byVector.SetColumn2(b);
        byVector.SetColumn3(c);
        byVector.SetColumn4(d);
        out.line("Matrix4x4::SetColumn1..4(v)", i, fields(m, a, b, c, d), fields(byVector));
        // Receives the same four columns as byVector through the overloads that take separate
        // values, so the two records share their arguments and can be compared directly.
        LinearMapR4 byValues = m;
        byValues.SetColumn1(a.x, a.y, a.z, a.w);
        byValues.SetColumn2(b.x, b.y, b.z, b.w);
        byValues.SetColumn3(c.x, c.y, c.z, c.w);
        byValues.SetColumn4(d.x, d.y, d.z, d.w);
        out.line("Matrix4x4::SetColumn1..4(x,y,z,w)", i, fields(m, a, b, c, d), fields(byValues));
        LinearMapR4 t = m;
        t.Transpose();
        out.line("Matrix4x4::Transpose", i, fields(m), fields(t));
    });
    forCases("LinearMapR4 entrywise", n, [&](Inputs& in, int i) {
        const LinearMapR4 a = generalMap(in);
        const LinearMapR4 b = generalMap(in);
        const double s = in.any();
        LinearMapR4 r = a;
        r *= s;
        out.line("LinearMapR4::operator*=(s)", i, fields(a, s), fields(r));
        // Restores a before the next compound operator, so each record starts from the listed
        // arguments and not from the previous result.
        r = a;
        r += b;
        out.line("LinearMapR4::operator+=", i, fields(a, b), fields(r));
        r = a;
        r -= b;
        out.line("LinearMapR4::operator-=", i, fields(a, b), fields(r));
        out.line("operator-(LinearMapR4)", i, fields(a), fields(-a));
    });
    forCases("LinearMapR4 products", 2 * n, [&](Inputs& in, int i) {
        const LinearMapR4 a = generalMap(in);
        const LinearMapR4 b = generalMap(in);
        LinearMapR4 r = a;
        r *= b;
        out.line("LinearMapR4::operator*=(B)", i, fields(a, b), fields(r));
        const VectorR4 v = in.below(4) == 0 ? anyVector(in) : ordinaryVector(in);
        out.line("operator*(LinearMapR4,VectorR4)", i, fields(a, v), fields(a * v));
    });
    forCases("LinearMapR4 inverses", 3 * n, [&](Inputs& in, int i) {
        const LinearMapR4 m = generalMap(in);
        out.line("LinearMapR4::Determinant", i, fields(m), fields(m.Determinant()));
        out.line("LinearMapR4::Inverse", i, fields(m), fields(m.Inverse()));
        // Invert works in place, so it gets a copy; m must stay unchanged because Solve uses it
        // afterwards and the records list it as the argument.
        LinearMapR4 r = m;
        r.Invert();
        out.line("LinearMapR4::Invert", i, fields(m), fields(r));
        const VectorR4 v = ordinaryVector(in);
        out.line("LinearMapR4::Solve", i, fields(m, v), fields(m.Solve(v)));
    });
    forCases("TensorProduct", n, [&](Inputs& in, int i) {
        const VectorR4 u = in.below(4) == 0 ? anyVector(in) : ordinaryVector(in);
        const VectorR4 v = in.below(4) == 0 ? anyVector(in) : ordinaryVector(in);
        out.line("TensorProduct(u,v)", i, fields(u, v), fields(TensorProduct(u, v)));
        // m begins with unrelated entries and is then reused for the one-vector form, where it
        // still holds the previous product. The records list only the vectors as arguments, so an
        // entry left unwritten would appear as a stray value.
        LinearMapR4 m = anyMap(in);
        TensorProduct(u, v, m);
        out.line("TensorProduct(u,v,M)", i, fields(u, v), fields(m));
        TensorProduct(u, m);
        out.line("TensorProduct(u,M)", i, fields(u), fields(m));
    });
}

// A step far below the rounding of a unit vector, perpendicular to it.
VectorR4 tinyStep(Inputs& in, const VectorR4& from)
{
    // Drawn before the perpendicular vector so that the order of the draws is fixed. The vector
    // passed as from must have unit length, as perpendicularUnit requires.
    const double length = in.scaled(-60, -20);
    return scaledBy(length, perpendicularUnit(in, from));
}

void addRotationCases(Record& out)
{
    const int n = kRandom;
    out.line("RotationMapR4()", 0, "", fields(RotationMapR4()));
    forCases("RotationMapR4::Set(LinearMapR4)", 4, [&](Inputs& in, int i) {
        // The source is an arbitrary map, not a rotation, so the record shows what Set does with
        // entries that meet no orthogonality condition.
        const LinearMapR4 a = anyMap(in);
        RotationMapR4 r;
        r.Set(a);
        out.line("RotationMapR4::Set(LinearMapR4)", i, fields(a), fields(r));
    });
    forCases("RotationMapR4::SetRotate", 2 * n, [&](Inputs& in, int i) {
        // The axis is not normalised here. The switch then zeroes one or two components or redraws
        // x from another range, which gives axes lying in a coordinate plane or along z, and axes
        // with uneven component sizes.
        double x = in.ordinary(), y = in.ordinary(), z = in.ordinary();
        switch (in.below(5)) {
        case 0:
            x = 0.0;
            break;
        case 1:
            x = y = 0.0;
            break;
        case 2:
            x = in.wide();
            break;
        default:
            break;
        }
        double c, s;
        // For indices 0, 3, 6 and so on, c and s are drawn independently and need not satisfy c*c
        // + s*s = 1. Other cases take both from one angle, using the elementary functions; those
        // in <cmath> may differ in their last bits between implementations.
        if (i % 3 == 0) {
            c = in.any();
            s = in.any();
        } else {
            const double theta = in.angle();
            c = elementary::cos(theta);
            s = elementary::sin(theta);
        }
        RotationMapR4 r = rotation(in);
        r.SetRotate(c, s, x, y, z);
        out.line("RotationMapR4::SetRotate", i, fields(c, s, x, y, z), fields(r));
    });
    forCases("NormalizeApprox", n, [&](Inputs& in, int i) {
        VectorR4 v;
        if (in.coin()) {
            v = anyVector(in);
        } else {
            // The factor is drawn first to fix the order, then stretches a unit vector slightly.
            // The other branch passes vectors whose length may be far from one.
            const double factor = 1.0 + in.scaled(-30, -4);
            v = scaledBy(factor, unitVector(in));
        }
        // NormalizeApprox changes four separate doubles in place, so copies are passed and v still
        // holds the arguments for the record.
        double x = v.x, y = v.y, z = v.z, w = v.w;
        NormalizeApprox(x, y, z, w);
        out.line("NormalizeApprox", i, fields(v), fields(x, y, z, w));
    });
    forCases("RotationMapR4::ReNormalize", 2 * n, [&](Inputs& in, int i) {
        // Indices 0, 4, 8 and so on use a rotation that is accurate up to rounding; the others
        // start from a perturbed one.
        const RotationMapR4 m = i % 4 == 0 ? rotation(in) : nearRotation(in);
        RotationMapR4 r = m;
        r.ReNormalize();
        out.line("RotationMapR4::ReNormalize", i, fields(m), fields(r));
    });
    forCases("CompleteRotation", 3 * n, [&](Inputs& in, int i) {
        VectorR4 u1, u2, u3;
        frame(in, u1, u2, u3);
        if (i % 5 == 4) {
            // Columns a little off unit length, inside the tolerance.
            u1 = scaledBy(1.0 + in.scaled(-30, -18), u1);
            u2 = scaledBy(1.0 + in.scaled(-30, -18), u2);
        }
        // Each overload gets its own freshly drawn target with plausible but unrelated entries, so
        // a column that was not rewritten would stand out against the given ones.
        RotationMapR4 r1 = nearRotation(in);
        CompleteRotation(u1, r1);
        out.line("CompleteRotation(u1)", i, fields(u1), fields(r1));
        RotationMapR4 r2 = nearRotation(in);
        CompleteRotation(u1, u2, r2);
        out.line("CompleteRotation(u1,u2)", i, fields(u1, u2), fields(r2));
        RotationMapR4 r3 = nearRotation(in);
        CompleteRotation(u1, u2, u3, r3);
        out.line("CompleteRotation(u1,u2,u3)", i, fields(u1, u2, u3), fields(r3));
    });
    forCases("CompleteRotationColumns", n, [&](Inputs& in, int i) {
        // Cycles through the valid counts 0 to 3 and two values outside that range, so index 4
        // passes 7 and index 5 passes -1.
        const int given[] = {0, 1, 2, 3, 7, -1};
        const int numGiven = given[i % 6];
        RotationMapR4 m = nearRotation(in);
        // With no given columns the whole matrix is arbitrary. Otherwise the first three columns
        // form a frame whatever the count, while the fourth keeps its value from nearRotation; a
        // count of 1 therefore comes with usable but unannounced second and third columns.
        if (numGiven == 0) {
            m.Set(anyMap(in));
        } else {
            VectorR4 u1, u2, u3;
            frame(in, u1, u2, u3);
            m.SetColumn1(u1);
            m.SetColumn2(u2);
            m.SetColumn3(u3);
        }
        RotationMapR4 r = m;
        CompleteRotationColumns(numGiven, r);
        out.line("CompleteRotationColumns", i, fields(numGiven, m), fields(r));
    });
    forCases("RotateToMap(VectorR4,VectorR4)", 3 * n, [&](Inputs& in, int i) {
        const VectorR4 from = unitVector(in);
        VectorR4 to;
        switch (in.below(8)) {
        case 0:
            to = from;
            break;
        case 1:
            to = scaledBy(-1.0, from);
            break;
        case 2:
            to = from;
            // Moves the target very slightly away from from. For a step of 2^-30 the cosine 1 -
            // 2^-61 rounds to 1 in double, although the vectors may still differ in their small
            // components.
            to.RotateUnitInDirection(tinyStep(in, from));
            break;
        case 3:
            to = scaledBy(-1.0, from);
            // A step perpendicular to from is also perpendicular to its opposite, so the same
            // helper serves for targets that are almost exactly opposite.
            to.RotateUnitInDirection(tinyStep(in, from));
            break;
        case 4:
            to = ordinaryVector(in); // not a unit vector: nothing is checked
            break;
        default:
            to = unitVector(in);
            break;
        }
        out.line("RotateToMap(VectorR4,VectorR4)", i, fields(from, to),
                 fields(RotateToMap(from, to)));
    });
}

void addCoreCases(Record& out)
{
    out.line("LinearMapR4()", 0, "", fields(LinearMapR4()));
    out.line("Matrix4x4::Identity", 0, "", fields(Matrix4x4::Identity));
    forCases("LinearMapR4(a1..a16)", 8, [&](Inputs& in, int i) {
        const LinearMapR4 a = anyMap(in);
        // The entries are passed with the first index running fastest: m11, m21, m31, m41, then
        // m12. Passing them in the other order would hand over the transpose.
        const LinearMapR4 m(a.m11, a.m21, a.m31, a.m41, a.m12, a.m22, a.m32, a.m42, a.m13, a.m23,
                            a.m33, a.m43, a.m14, a.m24, a.m34, a.m44);
        out.line("LinearMapR4(a1..a16)", i, fields(a), fields(m));
        LinearMapR4 s = anyMap(in);
        s.Set(a.m11, a.m21, a.m31, a.m41, a.m12, a.m22, a.m32, a.m42, a.m13, a.m23, a.m33, a.m43,
              a.m14, a.m24, a.m34, a.m44);
        out.line("Matrix4x4::Set", i, fields(a), fields(s));
        // The cast to the base class selects the constructor that takes a Matrix4x4; passing a
        // directly would call the copy constructor.
        const LinearMapR4 copy(static_cast<const Matrix4x4&>(a));
        out.line("LinearMapR4(Matrix4x4)", i, fields(a), fields(copy));
    });
    forCases("Matrix4x4::SetZero", 4, [&](Inputs& in, int i) {
        const LinearMapR4 before = anyMap(in);
        LinearMapR4 m = before;
        m.SetZero();
        out.line("Matrix4x4::SetZero", i, fields(before), fields(m));
        m = before;
        m.SetIdentity();
        out.line("Matrix4x4::SetIdentity", i, fields(before), fields(m));
    });
    forCases("LinearMapR4::SetTranslation", kRandom, [&](Inputs& in, int i) {
        LinearMapR4 m = anyMap(in);
        const double x = in.any(), y = in.any(), z = in.any();
        m.SetTranslation(x, y, z);
        out.line("LinearMapR4::SetTranslation", i, fields(x, y, z), fields(m));
    });
    forCases("LinearMapR4::SetOrthographic", 2 * kRandom, [&](Inputs& in, int i) {
        LinearMapR4 m = anyMap(in);
        double b[6];
        for (double& x : b) {
            x = in.below(8) == 0 ? in.any() : in.ordinary();
        }
        // The bound is overwritten after the loop, so forcing equal bounds does not change how
        // many values are drawn.
        if (i % 5 == 0) {
            b[1] = b[0]; // equal bounds: no guard
        }
        m.SetOrthographic(b[0], b[1], b[2], b[3], b[4], b[5]);
        out.line("LinearMapR4::SetOrthographic", i, fields(b[0], b[1], b[2], b[3], b[4], b[5]),
                 fields(m));
    });
    forCases("Matrix4x4::CopyToFloats", kRandom, [&](Inputs& in, int i) {
        const LinearMapR4 m = anyMap(in);
        float f[16];
        m.CopyToFloats(f);
        // The floats are appended one by one in array order, so the record captures the element
        // layout as well as the narrowing from double.
        std::string s;
        for (float x : f) {
            putField(s, x);
        }
        out.line("Matrix4x4::CopyToFloats", i, fields(m), s);
    });
}

void addVectorValueCases(Record& out)
{
    const int n = kRandom;
    // Unrelated, parallel, equal, equal but for the sign of a zero or a unit
    // in the last place, and special values.
    auto pair = [](Inputs& in, VectorR4& u, VectorR4& v) {
        switch (in.below(7)) {
        case 0:
            u = ordinaryVector(in);
            v = scaledBy(in.ordinary(), u);
            break;
        case 1:
            u = anyVector(in);
            v = u;
            break;
        case 2:
            u = ordinaryVector(in);
            v = u;
            // Zeros of opposite sign compare equal although their bits differ, so this pair tells
            // a comparison by value from one by representation.
            u.z = 0.0;
            v.z = -0.0;
            break;
        case 3:
            u = ordinaryVector(in);
            v = u;
            // The vectors differ by one step in a single component, which shows whether equality
            // is exact or allows a tolerance.
            v.w = Inputs::ulps(v.w, in.coin() ? 1 : -1);
            break;
        case 4:
            u = anyVector(in);
            v = anyVector(in);
            break;
        default:
            u = ordinaryVector(in);
            v = ordinaryVector(in);
            break;
        }
    };
    forCases("VectorR4 value operators", 2 * n, [&](Inputs& in, int i) {
        VectorR4 u, v;
        pair(in, u, v);
        const double s = in.any();
        VectorR4 r = u;
        r += v;
        out.line("VectorR4::operator+=", i, fields(u, v), fields(r));
        r = u;
        r *= s;
        out.line("VectorR4::operator*=(s)", i, fields(u, s), fields(r));
        out.line("operator-(VectorR4)", i, fields(u), fields(-u));
        out.line("operator*(VectorR4,double)", i, fields(u, s), fields(u * s));
        out.line("operator==(VectorR4,VectorR4)", i, fields(u, v), fields(u == v));
        out.line("operator!=(VectorR4,VectorR4)", i, fields(u, v), fields(u != v));
        out.line("Dot(VectorR4,VectorR4)", i, fields(u, v), fields(Dot(u, v)));
    });
}

void addMapProductCases(Record& out)
{
    forCases("operator*(LinearMapR4,LinearMapR4)", 2 * kRandom, [&](Inputs& in, int i) {
        const LinearMapR4 a = generalMap(in);
        const LinearMapR4 b = i % 10 == 9 ? LinearMapR4(Matrix4x4::Identity) : generalMap(in);
        out.line("operator*(LinearMapR4,LinearMapR4)", i, fields(a, b), fields(a * b));
        // Here r is both an operand and the destination, as in the two records after it. If the
        // assignment overwrote entries that the product still had to read, these results would
        // differ from the plain product of the same operands.
        LinearMapR4 r = a;
        r = r * b;
        out.line("operator*(LinearMapR4,LinearMapR4)(into A)", i, fields(a, b), fields(r));
        r = b;
        r = a * r;
        out.line("operator*(LinearMapR4,LinearMapR4)(into B)", i, fields(a, b), fields(r));
        r = a;
        r = r * r;
        out.line("operator*(LinearMapR4,LinearMapR4)(square)", i, fields(a), fields(r));
    });
}

// The two tables run in parallel: index d must name the same convention in both. The loop in
// addProjectionCases counts to 3, so a new entry has to be added to both tables and to that bound.
const ClipDepth kDepths[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne, ClipDepth::OneToZero};
const char* const kDepthNames[] = {"MinusOneToOne", "ZeroToOne", "OneToZero"};

// zNear and zFar of a perspective projection: ordinary, or with the special
// values the header names (equal distances, an infinite far plane).
void depthBounds(Inputs& in, int i, double& zNear, double& zFar)
{
    zNear = std::fabs(in.ordinary());
    zFar = std::fabs(in.wide());
    // The first matching test wins. Index 17 satisfies both 17 % 7 == 3 and 17 % 11 == 6 and gets
    // equal distances, while index 6 reaches the last branch and gets two unrestricted values.
    // Elsewhere the distances are non-negative but not sorted, so zNear may exceed zFar.
    if (i % 7 == 3) {
        zFar = zNear;
    } else if (i % 7 == 5) {
        zFar = HUGE_VAL;
    } else if (i % 11 == 6) {
        zNear = in.any();
        zFar = in.any();
    }
}

void addProjectionCases(Record& out)
{
    const int n = kRandom;
    for (int d = 0; d < 3; ++d) {
        // The depth convention goes into the name because the argument fields do not contain it;
        // without it, records for the three conventions could not be told apart.
        const std::string perspective =
            std::string("LinearMapR4::SetPerspective/") + kDepthNames[d];
        forCases(perspective.c_str(), n, [&](Inputs& in, int i) {
            LinearMapR4 m = anyMap(in);
            double fovy = in.unitInterval();
            double aspect = std::fabs(in.ordinary());
            // These special values follow the index modulo 13 while depthBounds uses 7 and 11, so
            // some cases combine them: index 17 has both a zero fovy and equal distances.
            if (i % 13 == 4) {
                fovy = 0.0;
            } else if (i % 13 == 8) {
                aspect = 0.0;
            } else if (i % 13 == 10) {
                fovy = in.any();
            }
            double zNear, zFar;
            depthBounds(in, i, zNear, zFar);
            m.SetPerspective(fovy, aspect, zNear, zFar, kDepths[d]);
            out.line(perspective, i, fields(fovy, aspect, zNear, zFar), fields(m));
        });
        const std::string frustum = std::string("LinearMapR4::SetFrustum/") + kDepthNames[d];
        forCases(frustum.c_str(), n, [&](Inputs& in, int i) {
            LinearMapR4 m = anyMap(in);
            double b[4];
            for (double& x : b) {
                x = in.below(8) == 0 ? in.any() : in.ordinary();
            }
            // Collapses the first pair of bounds at indices 2, 11, 20 and so on, and the second
            // pair at 7, 16, 25 and so on, so a zero extent is recorded for each direction
            // separately.
            if (i % 9 == 2) {
                b[1] = b[0];
            } else if (i % 9 == 7) {
                b[3] = b[2];
            }
            double zNear, zFar;
            depthBounds(in, i, zNear, zFar);
            m.SetFrustum(b[0], b[1], b[2], b[3], zNear, zFar, kDepths[d]);
            out.line(frustum, i, fields(b[0], b[1], b[2], b[3], zNear, zFar), fields(m));
        });
    }
    forCases("LinearMapR4::SetLookAt", 2 * n, [&](Inputs& in, int i) {
        LinearMapR4 m = anyMap(in);
        // lookAtOf also receives the index, so the chosen view can depend on the case number as
        // well as on the draws.
        const LookAt v = lookAtOf(in, i);
        m.SetLookAt(v.eye, v.center, v.up);
        out.line("LinearMapR4::SetLookAt", i, fields(v.eye, v.center, v.up), fields(m));
    });
}

} // namespace

// The only function here visible to other translation units, since the rest sits in an unnamed
// namespace. The order of the calls sets the order in which lines reach the record, so moving a
// section moves its lines.
void addR4Cases(Record& out)
{
    addCoreCases(out);
    addVectorCases(out);
    addMatrixCases(out);
    addRotationCases(out);
    addVectorValueCases(out);
    addMapProductCases(out);
    addProjectionCases(out);
}
