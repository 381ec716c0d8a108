// The transform builders (scalings, the homogeneous rotation), the
// compositions in place (Translate, Scale, Rotate), the 3x3 transpose and
// rotation inverse, and the products of mixed kinds of map: one call at a
// time on degenerate and seeded inputs, then inside loops over arrays as
// cases_loops.cpp runs them, where the vectoriser sees them. Each operation
// draws from a stream of its own.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"
#include "linear_homogeneous.h"

#include <cfloat>
#include <string>
#include <vector>

namespace {

// Has to stay above 12 for the tables below to be used up: axis() has special inputs for cases 0
// to 8, angle() for 9 to 11 and scale() for 0 to 6. The cases after those are seeded.
const int kCases = 40;
// Past a whole number of eight-lane vectors, as in cases_loops.cpp.
const int kItems = 67;
// IEEE 754 patterns: all exponent bits set with a zero fraction is infinity, and with the top
// fraction bit set as well a quiet NaN.
const double kInf = fromBits(0x7ff0000000000000ULL);
const double kNaN = fromBits(0x7ff8000000000000ULL);

// One case in four has entries with edge values (infinities and NaNs
// among them); the others ordinary ones.
double entry(Inputs& in, int i)
{
    // The choice hangs on the case index and not on the draw, so all entries of one operand come
    // from the same source. Callers pass i + 1 or i + 2 to move an operand's edge cases away from
    // those of the others: with i + 1, cases 3, 7, 11 are its edge cases instead of 0, 4, 8.
    return i % 4 == 0 ? in.any() : in.ordinary();
}

// Every draw a statement of its own: argument order is unspecified.
VectorR3 vector3(Inputs& in, int i)
{
    const double x = entry(in, i);
    const double y = entry(in, i);
    const double z = entry(in, i);
    return VectorR3(x, y, z);
}

VectorR4 vector4(Inputs& in, int i)
{
    const double x = entry(in, i);
    const double y = entry(in, i);
    const double z = entry(in, i);
    const double w = entry(in, i);
    return VectorR4(x, y, z, w);
}

LinearMapR3 map3(Inputs& in, int i)
{
    LinearMapR3 m;
    // The walk relies on the map holding its nine doubles back to back, beginning with m11. The
    // draws land in storage order, so reordering the members would change which entry gets which
    // draw.
    for (double* e = &m.m11; e != &m.m11 + 9; ++e) {
        *e = entry(in, i);
    }
    return m;
}

// Nine independent draws, so the result is in general no rotation. The cases that use it record
// the arithmetic on its entries; r.Inverse() can't be expected to undo r here.
RotationMapR3 rotationMap3(Inputs& in, int i)
{
    RotationMapR3 m;
    for (double* e = &m.m11; e != &m.m11 + 9; ++e) {
        *e = entry(in, i);
    }
    return m;
}

LinearMapR4 map4(Inputs& in, int i)
{
    LinearMapR4 m;
    // All sixteen entries are drawn, the fourth row included, so these maps are in general not
    // affine and a product can't take that row for 0, 0, 0, 1.
    for (double* e = &m.m11; e != &m.m11 + 16; ++e) {
        *e = entry(in, i);
    }
    return m;
}

AffineMapR3 affine(Inputs& in, int i)
{
    AffineMapR3 a;
    // Twelve doubles from m11 on, the linear part and the translation together; the same storage
    // rule as in map3() holds.
    for (double* e = &a.m11; e != &a.m11 + 12; ++e) {
        *e = entry(in, i);
    }
    return a;
}

// Zero axes of both signs, non-finite ones, axes whose squared length
// underflows or overflows, an unnormalised coordinate axis; then seeded
// axes of ordinary and of wide lengths.
VectorR3 axis(Inputs& in, int i)
{
    // For the axis (3, 4, 0) * 2^-600 the squared length is 25 * 2^-1200, far below the least
    // subnormal 2^-1074, and becomes 0, although the length 5 * 2^-600 is an ordinary double. With
    // 2^600 the square is 25 * 2^1200, past the largest double, and becomes infinity.
    const double tiny = fromBits(0x2a70000000000000ULL); // 2^-600
    const double huge = fromBits(0x5570000000000000ULL); // 2^600
    const VectorR3 special[] = {VectorR3(0.0, 0.0, 0.0),
                                VectorR3(-0.0, 0.0, -0.0),
                                VectorR3(kInf, 0.0, 0.0),
                                VectorR3(kNaN, 1.0, 0.0),
                                VectorR3(fromBits(1), 0.0, 0.0),
                                VectorR3(DBL_MAX, -DBL_MAX, 0.0),
                                VectorR3(3.0 * tiny, 4.0 * tiny, 0.0),
                                VectorR3(3.0 * huge, -4.0 * huge, 0.0),
                                VectorR3(0.0, 0.0, 2.0)};
    const int count = sizeof special / sizeof special[0];
    // A special axis takes nothing from the stream, so what the case draws next gets the values a
    // seeded axis would have used. Adding an entry to the table therefore changes later inputs
    // too, and its index would run into the special angles that start at 9.
    if (i < count) {
        return special[i];
    }
    // Cases 9, 12, 15 and so on; the special angle 0 of case 9 thus meets a wide axis, those of
    // cases 10 and 11 an ordinary one.
    if (i % 3 == 0) {
        const double x = in.wide();
        const double y = in.wide();
        const double z = in.wide();
        return VectorR3(x, y, z);
    }
    const double x = in.ordinary();
    const double y = in.ordinary();
    const double z = in.ordinary();
    return VectorR3(x, y, z);
}

// Angles with no cosine and zero, then seeded angles.
double angle(Inputs& in, int i)
{
    // The special angles begin where the table of axis() ends. Cases 0 to 8 pair a special axis
    // with a seeded angle, and 9 to 11 a seeded axis with a special angle, so an odd result has
    // one cause.
    switch (i) {
    case 9:
        return 0.0;
    case 10:
        return kInf;
    case 11:
        return kNaN;
    default:
        return in.angle();
    }
}

// Zeros of both signs, infinities, a NaN, then seeded scales.
double scale(Inputs& in, int i)
{
    const double special[] = {0.0, -0.0, kInf, -kInf, kNaN, 1.0, -1.0};
    const int count = sizeof special / sizeof special[0];
    // Beyond the table entry() takes over, so cases 8, 12, 16 and on can still bring edge values.
    return i < count ? special[i] : entry(in, i);
}

void addBuilderCases(Record& out)
{
    forCases("maps/LinearMapR4::SetScaling", kCases, [&](Inputs& in, int i) {
        const double s = scale(in, i);
        // The shift keeps s and sy from being the same special value: in case 0, s is 0.0 and sy
        // is -kInf. The remainder wraps the end round to the table's start, so in case 37 sy is
        // 0.0 beside a seeded s.
        const double sy = scale(in, (i + 3) % kCases);
        const double sz = in.any();
        LinearMapR4 m;
        // What is recorded is the value the call returns. The three-argument call below then works
        // on the same m, as the first one left it.
        out.line("LinearMapR4::SetScaling(s)", i, fields(s), fields(m.SetScaling(s)));
        out.line("LinearMapR4::SetScaling(sx,sy,sz)", i, fields(s, sy, sz),
                 fields(m.SetScaling(s, sy, sz)));
        // Starting values that stand out: with a scale that is not NaN, an entry that
        // SetScaling(s) left alone would show up in the record as NaN, 1, 2 or 3.
        AffineMapR3 a(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, 1.0, 2.0, 3.0);
        out.line("AffineMapR3::SetScaling(s)", i, fields(s), fields(a.SetScaling(s)));
        out.line("AffineMapR3::SetScaling(sx,sy,sz)", i, fields(s, sy, sz),
                 fields(a.SetScaling(s, sy, sz)));
        LinearMapR3 l;
        out.line("LinearMapR3::SetScaling(s)", i, fields(s), fields(l.SetScaling(s)));
        out.line("LinearMapR3::SetScaling(sx,sy,sz)", i, fields(s, sy, sz),
                 fields(l.SetScaling(s, sy, sz)));
    });
    forCases("maps/LinearMapR4::SetRotate(axis,theta)", kCases, [&](Inputs& in, int i) {
        const VectorR3 u = axis(in, i);
        const double theta = angle(in, i);
        // Begins from drawn entries, which the inputs of the line don't list. An entry that
        // SetRotate kept would appear as a value that neither u nor theta accounts for.
        LinearMapR4 m = map4(in, i);
        out.line("LinearMapR4::SetRotate(axis,theta)", i, fields(u, theta),
                 fields(m.SetRotate(u, theta)));
    });
}

void addComposeCases(Record& out)
{
    forCases("maps/Translate", kCases, [&](Inputs& in, int i) {
        const LinearMapR4 m = map4(in, i);
        const AffineMapR3 a = affine(in, i);
        // One index ahead of the maps: case 3 has an edge translation on ordinary maps, case 4
        // edge maps with an ordinary translation.
        const VectorR3 t = vector3(in, i + 1);
        // Translate changes its map, and the arguments of out.line are evaluated in no fixed
        // order. Printing the input from the untouched m keeps it from showing the map after the
        // call.
        LinearMapR4 mt = m;
        out.line("LinearMapR4::Translate", i, fields(m, t), fields(mt.Translate(t)));
        AffineMapR3 at = a;
        out.line("AffineMapR3::Translate", i, fields(a, t), fields(at.Translate(t)));
    });
    forCases("maps/Scale", kCases, [&](Inputs& in, int i) {
        const LinearMapR4 m = map4(in, i);
        const AffineMapR3 a = affine(in, i);
        const double s = scale(in, i);
        const double sy = in.any();
        // Five ahead of s, so case 0 has s = 0.0 with sz = 1.0, and case 35 is the one where sz is
        // 0.0.
        const double sz = scale(in, (i + 5) % kCases);
        LinearMapR4 ms = m;
        out.line("LinearMapR4::Scale(s)", i, fields(m, s), fields(ms.Scale(s)));
        // Back to the input; otherwise this line would record both scalings applied one after the
        // other, against inputs that name only the second.
        ms = m;
        out.line("LinearMapR4::Scale(sx,sy,sz)", i, fields(m, s, sy, sz),
                 fields(ms.Scale(s, sy, sz)));
        AffineMapR3 as = a;
        out.line("AffineMapR3::Scale(s)", i, fields(a, s), fields(as.Scale(s)));
        as = a;
        out.line("AffineMapR3::Scale(sx,sy,sz)", i, fields(a, s, sy, sz),
                 fields(as.Scale(s, sy, sz)));
    });
    forCases("maps/Rotate", kCases, [&](Inputs& in, int i) {
        // Shifted by one so that most special axes meet ordinary maps; of cases 0 to 8 only 3 and
        // 7 have edge entries in the map as well.
        const LinearMapR4 m = map4(in, i + 1);
        const AffineMapR3 a = affine(in, i + 1);
        const VectorR3 u = axis(in, i);
        const double theta = angle(in, i);
        LinearMapR4 mr = m;
        out.line("LinearMapR4::Rotate(axis,theta)", i, fields(m, u, theta),
                 fields(mr.Rotate(u, theta)));
        AffineMapR3 ar = a;
        out.line("AffineMapR3::Rotate(axis,theta)", i, fields(a, u, theta),
                 fields(ar.Rotate(u, theta)));
    });
}

void addMixedCases(Record& out)
{
    forCases("maps/Matrix3x3::Transpose", kCases, [&](Inputs& in, int i) {
        const LinearMapR3 l = map3(in, i);
        const RotationMapR3 r = rotationMap3(in, i);
        LinearMapR3 lt = l;
        // Transposes lt itself, so it is a statement of its own and the untouched l is printed as
        // the input. Inverse() below is called on a const map and its result recorded directly.
        lt.Transpose();
        out.line("Matrix3x3::Transpose", i, fields(l), fields(lt));
        out.line("RotationMapR3::Inverse", i, fields(r), fields(r.Inverse()));
    });
    forCases("maps/operator*(RotationMapR3,LinearMapR3)", kCases, [&](Inputs& in, int i) {
        const RotationMapR3 r = rotationMap3(in, i);
        const LinearMapR3 l = map3(in, i);
        out.line("operator*(RotationMapR3,LinearMapR3)", i, fields(r, l), fields(r * l));
        // Both orders are recorded, since the product of maps does not commute and each order has
        // its own operand types.
        out.line("operator*(LinearMapR3,RotationMapR3)", i, fields(l, r), fields(l * r));
        // Received by the general operand.
        LinearMapR3 left = l;
        // The destination is an operand as well. A product that stored entries before it had read
        // all of left would differ here from the plain r * l above.
        left = r * left;
        LinearMapR3 right = l;
        right = right * r;
        out.line("operator*(RotationMapR3,LinearMapR3)(into l)", i, fields(r, l), fields(left));
        out.line("operator*(LinearMapR3,RotationMapR3)(into l)", i, fields(l, r), fields(right));
    });
    forCases("maps/operator*(LinearMapR4,AffineMapR3)", kCases, [&](Inputs& in, int i) {
        const LinearMapR4 m = map4(in, i);
        const AffineMapR3 a = affine(in, i);
        // Edge values in cases 2, 6, 10, where both maps are ordinary; the maps have theirs in 0,
        // 4, 8.
        const VectorR4 v = vector4(in, i + 2);
        out.line("operator*(LinearMapR4,AffineMapR3)", i, fields(m, a), fields(m * a));
        out.line("operator*(AffineMapR3,LinearMapR4)", i, fields(a, m), fields(a * m));
        out.line("operator*(AffineMapR3,VectorR4)", i, fields(a, v), fields(a * v));
        const LinearMapR3 l = map3(in, i);
        const VectorR3 t = vector3(in, i);
        out.line("AffineMapR3(L,t)", i, fields(l, t), fields(AffineMapR3(l, t)));
    });
}

// The loops of cases_loops.cpp: a function of its own per instance, the
// operation inlined into it.
template <class A, class B, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, Out* out, int n, Op op)
{
    // Each step reads and writes index k only, so several can run at once. Nothing in the
    // signature tells the compiler that out is apart from a and b.
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k]);
    }
}

template <class A, class B, class Out, class Op>
void recordLoop(Record& out, const char* name, const std::vector<A>& a, const std::vector<B>& b,
                Op op)
{
    // Sized by a, which also sets the loop's count: b must be at least as long. The arrays passed
    // in here all hold kItems.
    std::vector<Out> results(a.size());
    // The whole loop is done before any line is formatted, which keeps the text work out of the
    // code being vectorised.
    loop(a.data(), b.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k]), fields(results[k]));
    }
}

template <class T> std::vector<T> arrayOf(Inputs& in, T (*draw)(Inputs&, int))
{
    std::vector<T> items;
    items.reserve(kItems);
    for (int k = 0; k < kItems; ++k) {
        // The item's index serves as its case index: items 0, 4, 8 up to 64 are edge items, 17 of
        // 67. In a vector of eight consecutive items, lanes 0 and 4 hold edge values beside six
        // ordinary ones.
        items.push_back(draw(in, k));
    }
    return items;
}

// A vector's first three components as the translation, scale or axis, its
// fourth as the angle.
VectorR3 xyz(const VectorR4& v)
{
    return VectorR3(v.x, v.y, v.z);
}

void addTransformLoopCases(Record& out)
{
    // One stream feeds all five arrays in turn, so their order is part of the inputs: an array
    // added anywhere but last changes those after it.
    Inputs in("maps/loops");
    const std::vector<LinearMapR4> m = arrayOf(in, map4);
    const std::vector<AffineMapR3> a = arrayOf(in, affine);
    const std::vector<LinearMapR3> l = arrayOf(in, map3);
    const std::vector<RotationMapR3> r = arrayOf(in, rotationMap3);
    const std::vector<VectorR4> v = arrayOf(in, vector4);

    using M4 = LinearMapR4;
    using A3 = AffineMapR3;
    using V4 = VectorR4;
    // Out can't be deduced from the arguments, hence the explicit types. The lambda takes the map
    // by value, so the array element stays as it was for the record, and its deduced return type
    // is a plain value, not a reference to the dying parameter.
    recordLoop<M4, V4, M4>(out, "loop of LinearMapR4::Translate", m, v,
                           [](M4 x, const V4& t) { return x.Translate(xyz(t)); });
    recordLoop<M4, V4, M4>(out, "loop of LinearMapR4::Scale(sx,sy,sz)", m, v,
                           [](M4 x, const V4& s) { return x.Scale(s.x, s.y, s.z); });
    recordLoop<M4, V4, M4>(out, "loop of LinearMapR4::Scale(s)", m, v,
                           [](M4 x, const V4& s) { return x.Scale(s.w); });
    recordLoop<A3, V4, A3>(out, "loop of AffineMapR3::Translate", a, v,
                           [](A3 x, const V4& t) { return x.Translate(xyz(t)); });
    recordLoop<A3, V4, A3>(out, "loop of AffineMapR3::Scale(sx,sy,sz)", a, v,
                           [](A3 x, const V4& s) { return x.Scale(s.x, s.y, s.z); });
    recordLoop<A3, V4, A3>(out, "loop of AffineMapR3::Scale(s)", a, v,
                           [](A3 x, const V4& s) { return x.Scale(s.w); });
    // Through the library's cos and sin: names of one word, which the
    // matrix's lists of a C library's differences read.
    recordLoop<M4, V4, M4>(out, "LinearMapR4::Rotate(loop)", m, v,
                           [](M4 x, const V4& u) { return x.Rotate(xyz(u), u.w); });
    recordLoop<A3, V4, A3>(out, "AffineMapR3::Rotate(loop)", a, v,
                           [](A3 x, const V4& u) { return x.Rotate(xyz(u), u.w); });
    // The builder works on a copy of m[k], and m[k] is printed with the inputs, so an entry it
    // kept could be traced to its source.
    recordLoop<M4, V4, M4>(out, "LinearMapR4::SetRotate(loop)", m, v,
                           [](M4 x, const V4& u) { return x.SetRotate(xyz(u), u.w); });
    recordLoop<M4, V4, M4>(out, "loop of LinearMapR4::SetScaling", m, v,
                           [](M4 x, const V4& s) { return x.SetScaling(s.x, s.y, s.z); });

    recordLoop<RotationMapR3, LinearMapR3, LinearMapR3>(
        out, "loop of operator*(RotationMapR3,LinearMapR3)", r, l,
        [](const RotationMapR3& x, const LinearMapR3& y) { return x * y; });
    recordLoop<LinearMapR3, RotationMapR3, LinearMapR3>(
        out, "loop of operator*(LinearMapR3,RotationMapR3)", l, r,
        [](const LinearMapR3& x, const RotationMapR3& y) { return x * y; });
    // The result is a general map in either order, because the fourth row of the LinearMapR4
    // operand is arbitrary.
    recordLoop<M4, A3, M4>(out, "loop of operator*(LinearMapR4,AffineMapR3)", m, a,
                           [](const M4& x, const A3& y) { return x * y; });
    recordLoop<A3, M4, M4>(out, "loop of operator*(AffineMapR3,LinearMapR4)", a, m,
                           [](const A3& x, const M4& y) { return x * y; });
    recordLoop<A3, V4, V4>(out, "loop of operator*(AffineMapR3,VectorR4)", a, v,
                           [](const A3& x, const V4& y) { return x * y; });
    // The second array only fills the loop's two-operand form. The lambda ignores it, yet its
    // entries are still printed among the inputs.
    recordLoop<LinearMapR3, RotationMapR3, LinearMapR3>(out, "loop of Matrix3x3::Transpose", l, r,
                                                        [](LinearMapR3 x, const RotationMapR3&) {
                                                            x.Transpose();
                                                            return x;
                                                        });
    recordLoop<RotationMapR3, LinearMapR3, RotationMapR3>(
        out, "loop of RotationMapR3::Inverse", r, l,
        [](const RotationMapR3& x, const LinearMapR3&) { return x.Inverse(); });
}

} // namespace

void addTransformCases(Record& out)
{
    // The order of these calls sets the order of lines in the record; the inputs don't depend on
    // it, as the streams are separate.
    addBuilderCases(out);
    addComposeCases(out);
    addMixedCases(out);
    addTransformLoopCases(out);
}
