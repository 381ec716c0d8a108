/*
 * Records golden lines for quaternions: a line holds a label, a case number, the inputs and the
 * result the library gave for them. addQuaternionCases hands one Record to four groups in turn,
 * and forCases gives each group's lambda an Inputs to draw operands from and an index i. The
 * generators at the top favour values that random draws would rarely hit, such as exact axes,
 * half-turns and quaternions that are not unit. Draws come in sequence, so adding, dropping or
 * reordering one changes the inputs drawn after it.
 */
#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"

namespace {

const int kRandom = 40;
// The nearest double lies about 1.2e-16 below pi, so a turn by kPi is a rounded half-turn, not an
// exact one.
const double kPi = 3.141592653589793;

// The member pointer selects the distribution of the components. Callers also use the result as
// noise that a setter has to overwrite completely.
Quaternion anyQuaternion(Inputs& in)
{
    return quaternionOf(in, &Inputs::any);
}

// A k above 2 matches no comparison and gives the zero vector, so callers draw k with below(3).
// For k = 1 and s = -1 the result is (0, -1, 0).
VectorR3 coordinateAxis(unsigned k, double s)
{
    return VectorR3(k == 0 ? s : 0.0, k == 1 ? s : 0.0, k == 2 ? s : 0.0);
}

// A signed coordinate axis or a normalised random direction.
VectorR3 unitAxis(Inputs& in)
{
    if (in.below(5) == 0) {
        const unsigned k = in.below(3);
        return coordinateAxis(k, in.coin() ? 1.0 : -1.0);
    }
    // Normalize changes u in place, so u can't be const.
    VectorR3 u = vectorR3Of(in, &Inputs::ordinary);
    return u.Normalize();
}

// Unit quaternions from an axis and an angle, from four normalised
// components, the four units of either sign, and half-turns (w = 0).
Quaternion unitQuaternion(Inputs& in)
{
    // Values 3 to 7 reach the default, so five of the eight outcomes are built from an axis and an
    // angle.
    switch (in.below(8)) {
    case 0: {
        const double s = in.coin() ? 1.0 : -1.0;
        const unsigned k = in.below(4);
        return Quaternion(k == 0 ? s : 0.0, k == 1 ? s : 0.0, k == 2 ? s : 0.0, k == 3 ? s : 0.0);
    }
    case 1: {
        const VectorR3 u = unitAxis(in);
        // The w component is the cosine of half the angle, so w = 0 is an exact half-turn, which
        // SetRotate with a rounded pi can't promise.
        return Quaternion(0.0, u.x, u.y, u.z);
    }
    case 2: {
        Quaternion q = quaternionOf(in, &Inputs::ordinary);
        return q.Normalize();
    }
    default: {
        const VectorR3 u = unitAxis(in);
        Quaternion q;
        return q.SetRotate(u, in.angle());
    }
    }
}

// Angles next to a half-turn, where the antisymmetric part of a rotation
// map vanishes.
double nearHalfTurn(Inputs& in)
{
    // Doubles near pi are about 4.4e-16 apart, so the smallest nonzero gap, 1e-15, is about two
    // steps; the gap 0.0 gives kPi itself.
    const double gaps[] = {0.0, 1e-4, 1e-8, 1e-12, 1e-15};
    switch (in.below(3)) {
    case 0:
        // The cast comes before the subtraction because below returns an unsigned value, which
        // would wrap around. The result is -4 to 4 steps, on both sides of kPi.
        return Inputs::ulps(kPi, static_cast<int>(in.below(9)) - 4);
    default:
        return kPi - gaps[in.below(5)];
    }
}

// Rotations of every angle, many of them next to a half-turn, exact
// half-turns and quarter-turns about the axes, and maps that are not
// rotations at all.
RotationMapR3 rotationMap(Inputs& in)
{
    RotationMapR3 r;
    switch (in.below(10)) {
    case 0: {
        const unsigned k = in.below(3);
        // One entry is 1 and two are -1, so the determinant is 1 and the map is an exact
        // half-turn: k = 0 gives diag(1, -1, -1), about x.
        const double diagonal[3] = {k == 0 ? 1.0 : -1.0, k == 1 ? 1.0 : -1.0, k == 2 ? 1.0 : -1.0};
        r.Set(diagonal[0], 0.0, 0.0, 0.0, diagonal[1], 0.0, 0.0, 0.0, diagonal[2]);
        return r;
    }
    case 1: {
        const unsigned k = in.below(3);
        return r.SetRotate(coordinateAxis(k, 1.0), in.coin() ? kPi / 2 : -kPi / 2);
    }
    case 2: {
        // Writing through e needs the nine entries to be consecutive doubles starting at m11.
        double* e = &r.m11;
        for (int k = 0; k < 9; ++k) {
            e[k] = in.any();
        }
        return r;
    }
    case 3:
    case 4:
    case 5: {
        const VectorR3 u = unitAxis(in);
        const double theta = nearHalfTurn(in);
        return r.SetRotate(u, in.coin() ? theta : -theta);
    }
    default: {
        const VectorR3 u = unitAxis(in);
        return r.SetRotate(u, in.angle());
    }
    }
}

void addBasicCases(Record& out)
{
    out.line("Quaternion()", 0, "", fields(Quaternion()));
    forCases("Quaternion(w,x,y,z)", 8, [&](Inputs& in, int i) {
        const Quaternion a = anyQuaternion(in);
        out.line("Quaternion(w,x,y,z)", i, fields(a.w, a.x, a.y, a.z),
                 fields(Quaternion(a.w, a.x, a.y, a.z)));
        // q starts as noise so that a component Set failed to write would show in the result.
        Quaternion q = anyQuaternion(in);
        q.Set(a.w, a.x, a.y, a.z);
        out.line("Quaternion::Set(w,x,y,z)", i, fields(a), fields(q));
        q.SetIdentity();
        out.line("Quaternion::SetIdentity", i, fields(a), fields(q));
        out.line("Quaternion::Conjugate", i, fields(a), fields(a.Conjugate()));
    });
    forCases("Quaternion::SetRotate", 2 * kRandom, [&](Inputs& in, int i) {
        VectorR3 u = unitAxis(in);
        double theta = in.angle();
        // The index picks the special cases, so each turns up ten times in the 80: i = 3, 11, 19
        // and so on take the axis of any length.
        switch (i % 8) {
        case 3:
            u = vectorR3Of(in, &Inputs::ordinary); // not unit: not checked
            break;
        case 5:
            u = VectorR3();
            break;
        case 7:
            theta = in.any();
            break;
        default:
            break;
        }
        Quaternion q = anyQuaternion(in);
        q.SetRotate(u, theta);
        out.line("Quaternion::SetRotate", i, fields(u, theta), fields(q));
    });
    forCases("Quaternion norms", kRandom, [&](Inputs& in, int i) {
        Quaternion q;
        switch (in.below(4)) {
        case 0:
            q = unitQuaternion(in);
            break;
        case 1:
            q = anyQuaternion(in);
            break;
        default:
            q = i == 0 ? Quaternion(0.0, 0.0, 0.0, 0.0) : quaternionOf(in, &Inputs::ordinary);
            break;
        }
        out.line("Quaternion::NormSq", i, fields(q), fields(q.NormSq()));
        out.line("Quaternion::Norm", i, fields(q), fields(q.Norm()));
        Quaternion r = q;
        r.Normalize();
        out.line("Quaternion::Normalize", i, fields(q), fields(r));
    });
}

void addMapCases(Record& out)
{
    forCases("Quaternion::Set(RotationMapR3)", 4 * kRandom, [&](Inputs& in, int i) {
        const RotationMapR3 r = i == 0 ? RotationMapR3() : rotationMap(in);
        Quaternion q = anyQuaternion(in);
        q.Set(r);
        out.line("Quaternion::Set(RotationMapR3)", i, fields(r), fields(q));
        out.line("Quaternion(RotationMapR3)", i, fields(r), fields(Quaternion(r)));
        VectorR3 u;
        // theta is initialised because the line records it even when found is false.
        double theta = 0.0;
        const bool found = q.AxisAndAngle(u, theta);
        out.line("Quaternion(RotationMapR3).AxisAndAngle", i, fields(r), fields(found, u, theta));
    });
    forCases("Quaternion::ToRotationMap", 2 * kRandom, [&](Inputs& in, int i) {
        const Quaternion q = i % 5 == 4 ? anyQuaternion(in) : unitQuaternion(in);
        out.line("Quaternion::ToRotationMap", i, fields(q), fields(q.ToRotationMap()));
    });
    forCases("Quaternion::AxisAndAngle", 2 * kRandom, [&](Inputs& in, int i) {
        Quaternion q;
        switch (i % 10) {
        case 0:
            break; // the identity
        case 1:
            q.Set(0.0, 0.0, 0.0, 0.0);
            break;
        case 2:
            q = anyQuaternion(in);
            break;
        case 3:
            q = quaternionOf(in, &Inputs::ordinary); // any length
            break;
        default:
            q = unitQuaternion(in);
            break;
        }
        VectorR3 u;
        double theta = 0.0;
        const bool found = q.AxisAndAngle(u, theta);
        out.line("Quaternion::AxisAndAngle", i, fields(q), fields(found, u, theta));
    });
}

void addProductCases(Record& out)
{
    forCases("Quaternion products", 2 * kRandom, [&](Inputs& in, int i) {
        // At most one operand is drawn from the wide distribution: a when i % 6 is 5, b when it is
        // 4.
        const Quaternion a = i % 6 == 5 ? anyQuaternion(in) : unitQuaternion(in);
        const Quaternion b = i % 6 == 4 ? anyQuaternion(in) : unitQuaternion(in);
        out.line("operator*(Quaternion,Quaternion)", i, fields(a, b), fields(a * b));
        Quaternion r = a;
        r *= b;
        out.line("Quaternion::operator*=", i, fields(a, b), fields(r));
        r = a;
        // The right operand is also the destination, so a component stored before the others are
        // computed would spoil them.
        r *= r;
        out.line("Quaternion::operator*=(self)", i, fields(a), fields(r));
        VectorR3 v = vectorR3Of(in, &Inputs::ordinary);
        if (i % 8 == 7) {
            v = vectorR3Of(in, &Inputs::any);
        } else if (i % 8 == 3) {
            v = VectorR3();
        }
        out.line("operator*(Quaternion,VectorR3)", i, fields(a, v), fields(a * v));
    });
}

// Pairs of unit quaternions: unrelated, equal, opposite, a tiny turn apart,
// on the far side of each other (a·b < 0), orthogonal, and not unit.
void pairOf(Inputs& in, int i, Quaternion& a, Quaternion& b)
{
    a = unitQuaternion(in);
    // Remainders 0, 7 and 8 fall to the default, so three pairs in nine are unrelated.
    switch (i % 9) {
    case 1:
        b = a;
        break;
    case 2:
        // The negated quaternion stands for the same rotation as a, although their dot product is
        // -1.
        b = Quaternion(-a.w, -a.x, -a.y, -a.z);
        break;
    case 3:
    case 4: {
        const VectorR3 u = unitAxis(in);
        Quaternion step;
        step.SetRotate(u, in.scaled(-40, -10));
        b = a * step;
        if (i % 9 == 4) {
            b = Quaternion(-b.w, -b.x, -b.y, -b.z);
        }
        break;
    }
    case 5:
        // The products cancel in pairs: -a.w*a.x with a.x*a.w, and -a.y*a.z with a.z*a.y.
        b = Quaternion(-a.x, a.w, -a.z, a.y); // a·b = 0
        break;
    case 6:
        b = quaternionOf(in, &Inputs::ordinary);
        break;
    default:
        b = unitQuaternion(in);
        break;
    }
}

void addInterpolationCases(Record& out)
{
    forCases("Quaternion interpolation", 3 * kRandom, [&](Inputs& in, int i) {
        Quaternion a, b;
        pairOf(in, i, a, b);
        // unitInterval draws from [1, 2), so t falls in [0, 1).
        double t = in.unitInterval() - 1.0;
        if (i % 7 == 6) {
            t = in.ordinary(); // outside [0, 1] too
        }
        const double ends[] = {0.0, 1.0, t};
        for (int k = 0; k < 3; ++k) {
            // Three lines per pair and label need distinct numbers: i = 2 with k = 1 gives 7.
            out.line("Slerp", 3 * i + k, fields(a, b, ends[k]), fields(Slerp(a, b, ends[k])));
            out.line("Nlerp", 3 * i + k, fields(a, b, ends[k]), fields(Nlerp(a, b, ends[k])));
        }
    });
    Quaternion zero(0.0, 0.0, 0.0, 0.0);
    out.line("Slerp(zero)", 0, fields(zero, zero, 0.5), fields(Slerp(zero, zero, 0.5)));
    out.line("Nlerp(zero)", 0, fields(zero, zero, 0.5), fields(Nlerp(zero, zero, 0.5)));
}

} // namespace

void addQuaternionCases(Record& out)
{
    addBasicCases(out);
    addMapCases(out);
    addProductCases(out);
    addInterpolationCases(out);
}
