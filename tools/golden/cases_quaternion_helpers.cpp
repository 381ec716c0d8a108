// The inverse and dot product of quaternions and their Euler angles: one call
// at a time, with the result received by the operand, next to gimbal lock,
// and the inline two in loops over arrays. The names are one word each: the
// Euler lines call sin, cos and atan2, which some targets' C libraries round
// differently, and the matrix's lists of those lines read a name up to the
// first space.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"

#include <cmath>
#include <vector>

namespace {

const int kRandom = 40;
// As in the other loops: past a whole number of eight-lane vectors.
const int kItems = 67;
const double kHalfPi = 1.5707963267948966;

// Unit quaternions from Euler angles and from four normalised components,
// quaternions of other lengths, and ones with edge components.
Quaternion someQuaternion(Inputs& in)
{
    switch (in.below(5)) {
    case 0: {
        const double pitch = in.angle();
        const double yaw = in.angle();
        const double roll = in.angle();
        Quaternion q;
        return q.SetEulerXYZ(pitch, yaw, roll);
    }
    case 1: {
        Quaternion q = quaternionOf(in, &Inputs::ordinary);
        return q.Normalize();
    }
    case 2:
        return quaternionOf(in, &Inputs::any);
    default:
        return quaternionOf(in, &Inputs::finite);
    }
}

// An angle, or one of the specials: zeros, quarter-turns, a NaN, infinities.
double eulerAngle(Inputs& in)
{
    const double specials[] = {0.0, -0.0, kHalfPi, -kHalfPi, NAN, INFINITY};
    if (in.below(6) == 0) {
        return specials[in.below(6)];
    }
    return in.angle();
}

// Yaw at or next to a quarter-turn either way, where pitch and roll share
// one angle.
double lockYaw(Inputs& in)
{
    const double yaw = Inputs::ulps(kHalfPi, static_cast<int>(in.below(5)) - 2);
    return in.coin() ? yaw : -yaw;
}

void addInverseAndDot(Record& out)
{
    const Quaternion specials[] = {
        Quaternion(0, 0, 0, 0),           Quaternion(-0.0, 0, -0.0, 0),
        Quaternion(2, 0, 0, 0),           Quaternion(0, 0, 0, 4),
        Quaternion(1, 2, 3, 4),           Quaternion(0.5, 0.5, -0.5, 0.5),
        Quaternion(INFINITY, 1, 0, 0),    Quaternion(NAN, 1, 0, 0),
        Quaternion(1e-200, 0, 0, 1e-200), Quaternion(1e200, 0, 1e200, 0),
    };
    int i = 0;
    for (const Quaternion& q : specials) {
        out.line("Quaternion::Inverse", i++, fields(q), fields(q.Inverse()));
    }
    Inputs in("Quaternion::Inverse");
    for (int k = 0; k < kRandom; ++k) {
        const Quaternion q = someQuaternion(in);
        out.line("Quaternion::Inverse", i++, fields(q), fields(q.Inverse()));
        Quaternion into = q;
        into = into.Inverse();
        out.line("Quaternion::Inverse(into-itself)", k, fields(q), fields(into));
    }
    Inputs dot("Dot(Quaternion,Quaternion)");
    for (int k = 0; k < kRandom; ++k) {
        const Quaternion a = someQuaternion(dot);
        const Quaternion b = dot.coin() ? a : someQuaternion(dot);
        out.line("Dot(Quaternion,Quaternion)", k, fields(a, b), fields(Dot(a, b)));
    }
}

void addEuler(Record& out)
{
    Inputs in("Quaternion::SetEulerXYZ");
    for (int k = 0; k < kRandom; ++k) {
        const double pitch = eulerAngle(in);
        const double yaw = eulerAngle(in);
        const double roll = eulerAngle(in);
        Quaternion q(in.any(), 0, 0, 0);
        const Quaternion before = q;
        q.SetEulerXYZ(pitch, yaw, roll);
        out.line("Quaternion::SetEulerXYZ", k, fields(before, pitch, yaw, roll), fields(q));
    }
    // The exact locks, the zero quaternion and NaNs, then any quaternion.
    const Quaternion specials[] = {
        Quaternion(1, 0, 0, 0),          Quaternion(0.5, 0.5, 0.5, -0.5),
        Quaternion(0.5, 0.5, -0.5, 0.5), Quaternion(-0.5, -0.5, -0.5, 0.5),
        Quaternion(0, 0, 0, 0),          Quaternion(NAN, 0, 0, 0),
        Quaternion(0, 0, 0, 1),          Quaternion(0, 1, 0, 0),
    };
    int i = 0;
    for (const Quaternion& q : specials) {
        out.line("Quaternion::EulerXYZ", i++, fields(q), fields(q.EulerXYZ()));
    }
    Inputs angles("Quaternion::EulerXYZ");
    for (int k = 0; k < 2 * kRandom; ++k) {
        const Quaternion q = someQuaternion(angles);
        out.line("Quaternion::EulerXYZ", i++, fields(q), fields(q.EulerXYZ()));
    }
    // At and next to gimbal lock, where GLM's test takes its branch or just
    // misses it.
    Inputs lock("Quaternion::EulerXYZ at gimbal lock");
    for (int k = 0; k < kRandom; ++k) {
        const double pitch = lock.angle();
        const double yaw = lockYaw(lock);
        const double roll = lock.angle();
        Quaternion q;
        q.SetEulerXYZ(pitch, yaw, roll);
        out.line("Quaternion::EulerXYZ(gimbal-lock)", k, fields(q), fields(q.EulerXYZ()));
    }
}

// The loops, each a function of its own: out[k] = op(a[k], b[k]).
template <class A, class B, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, Out* out, int n, Op op)
{
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k]);
    }
}

template <class Out, class Op>
void recordLoop(Record& out, const char* name, const std::vector<Quaternion>& a,
                const std::vector<Quaternion>& b, Op op)
{
    std::vector<Out> results(a.size());
    loop(a.data(), b.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k]), fields(results[k]));
    }
}

// A sum after each product, which a compiler could fuse with it.
Quaternion plus(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z);
}

void addLoops(Record& out)
{
    Inputs in("quaternion helper loops");
    std::vector<Quaternion> a;
    std::vector<Quaternion> b;
    for (int k = 0; k < kItems; ++k) {
        a.push_back(someQuaternion(in));
        b.push_back(someQuaternion(in));
    }
    using Q = Quaternion;
    recordLoop<Q>(out, "Quaternion::Inverse(loop)", a, b,
                  [](const Q& q, const Q&) { return q.Inverse(); });
    recordLoop<Q>(out, "Quaternion::Inverse(loop,plus)", a, b,
                  [](const Q& q, const Q& p) { return plus(q.Inverse(), p); });
    recordLoop<double>(out, "Dot(Quaternion,Quaternion)(loop)", a, b,
                       [](const Q& p, const Q& q) { return Dot(p, q); });
    recordLoop<double>(out, "Dot(Quaternion,Quaternion)(loop,plus)", a, b,
                       [](const Q& p, const Q& q) { return Dot(p, q) + q.w; });
}

} // namespace

void addQuaternionHelperCases(Record& out)
{
    addInverseAndDot(out);
    addEuler(out);
    addLoops(out);
}
