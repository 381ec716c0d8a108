// Expressions a program composes of the library's operators, in loops over
// arrays: once inlined, each is one expression of the program's, built with
// its flags and vectorised across iterations, so a product an operation
// returns or stores meets the sum that receives it (a + s * b). Every
// element must have the bits of the operations done one at a time.

#include "cases.h"

#include "inputs.h"
#include "math_constants.h"

#include <vector>

namespace {

// Past a whole number of eight-lane vectors, so that the vectorised body, its
// remainder and any peeled iterations all run.
const int kItems = 67;

// The operands of one element: vectors, scalars and a map of each kind.
struct Operands {
    VectorR3 a, b, c;
    VectorR4 p, q;
    double s, t;
    LinearMapR3 m;
    AffineMapR3 affine;
    LinearMapR4 m4;
    Quaternion quat;
};

VectorR3 vector3(Inputs& in)
{
    const double x = in.finite();
    const double y = in.finite();
    const double z = in.finite();
    return VectorR3(x, y, z);
}

VectorR4 vector4(Inputs& in)
{
    const double x = in.finite();
    const double y = in.finite();
    const double z = in.finite();
    const double w = in.finite();
    return VectorR4(x, y, z, w);
}

// Consumes 35 draws per element: nine for a, b and c, eight for p and q, two scalars and sixteen
// for the maps. Adding or moving a draw changes the operands of everything after it.
Operands operands(Inputs& in)
{
    Operands o;
    o.a = vector3(in);
    o.b = vector3(in);
    o.c = vector3(in);
    o.p = vector4(in);
    o.q = vector4(in);
    o.s = in.finite();
    o.t = in.finite();
    double e[16];
    for (double& x : e) {
        x = in.finite();
    }
    // The maps and the quaternion share the sixteen values instead of drawing their own: m takes
    // e[0] to e[8], affine e[4] to e[15].
    o.m = LinearMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
    o.affine =
        AffineMapR3(e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12], e[13], e[14], e[15]);
    // Filled backwards, so m4 starts with e[15] where m starts with e[0].
    o.m4 = LinearMapR4(e[15], e[14], e[13], e[12], e[11], e[10], e[9], e[8], e[7], e[6], e[5], e[4],
                       e[3], e[2], e[1], e[0]);
    o.quat = Quaternion(e[0], e[5], e[10], e[15]);
    return o;
}

// The loop, a function of its own: out[k] = op(items[k]).
template <class Out, class Op>
__attribute__((noinline)) void loop(const Operands* items, Out* out, int n, Op op)
{
    // Each lambda has a type of its own, so each expression gets its own instantiation of this
    // loop, into which op can be inlined.
    for (int k = 0; k < n; ++k) {
        out[k] = op(items[k]);
    }
}

// One line per element: its operands (those named by inputs) and the result.
template <class Out, class Inputs, class Op>
void record(Record& out, const char* name, const std::vector<Operands>& items, Inputs inputs, Op op)
{
    // Out appears in no parameter, so callers must name it. The template parameter Inputs hides
    // the class of that name here: inputs is a callable that formats operands.
    std::vector<Out> results(items.size());
    // All results are computed before any line is written; formatting inside the loop would keep
    // it from being vectorised.
    loop(items.data(), results.data(), static_cast<int>(items.size()), op);
    for (std::size_t k = 0; k < items.size(); ++k) {
        out.line(name, static_cast<int>(k), inputs(items[k]), fields(results[k]));
    }
}

std::string vectorsAndS(const Operands& o)
{
    return fields(o.a, o.b, o.s);
}

std::string vectorsAndST(const Operands& o)
{
    return fields(o.a, o.b, o.s, o.t);
}

std::string threeVectorsAndS(const Operands& o)
{
    return fields(o.a, o.b, o.c, o.s);
}

// Writes s and t even for expressions that use only s, such as p + s * q.
std::string fourVectorsAndST(const Operands& o)
{
    return fields(o.p, o.q, o.s, o.t);
}

void addThreeDimensional(Record& out, const std::vector<Operands>& items)
{
    using V3 = VectorR3;
    using O = Operands;
    // The basic case: with s and a component of b both 1 + 2^-30 and that of a -(1 + 2^-29),
    // rounding the product first gives 0, while a fused multiply-add gives 2^-60.
    record<V3>(out, "composed a + s * b", items, vectorsAndS,
               [](const O& o) { return o.a + o.s * o.b; });
    // The scalar on the right goes through the other operator* overload.
    record<V3>(out, "composed a + b * s", items, vectorsAndS,
               [](const O& o) { return o.a + o.b * o.s; });
    record<V3>(out, "composed a - s * b", items, vectorsAndS,
               [](const O& o) { return o.a - o.s * o.b; });
    // Here both sides of the sum are products, so a compiler could fuse either one, with different
    // roundings.
    record<V3>(out, "composed s * a + t * b", items, vectorsAndST,
               [](const O& o) { return o.s * o.a + o.t * o.b; });
    // Division multiplies by the reciprocal of s, so this too is a product meeting a sum.
    record<V3>(out, "composed a / s + b", items, vectorsAndS,
               [](const O& o) { return o.a / o.s + o.b; });
    record<V3>(out, "composed a.Normalize() + b", items, vectorsAndS, [](const O& o) {
        // Normalize changes the vector it is called on, and the operands are const, hence the
        // copy.
        V3 n = o.a;
        return n.Normalize() + o.b;
    });
    // The reflection form: the scalar 2 * Dot(a, b) is itself computed from products before it
    // scales b and meets the subtraction.
    record<V3>(out, "composed a - (2 * Dot(a, b)) * b", items, vectorsAndS,
               [](const O& o) { return o.a - (2.0 * Dot(o.a, o.b)) * o.b; });
    record<V3>(out, "composed Cross(a, b) - s * c", items, threeVectorsAndS,
               [](const O& o) { return Cross(o.a, o.b) - o.s * o.c; });
    // The operands are listed by a lambda where no shared formatter fits; it must name everything
    // the expression reads, or the line could not be reproduced from its fields.
    record<V3>(
        out, "composed m * a + s * b", items, [](const O& o) { return fields(o.m, o.a, o.b, o.s); },
        [](const O& o) { return o.m * o.a + o.s * o.b; });
    record<V3>(
        out, "composed affine * a + s * b", items,
        [](const O& o) { return fields(o.affine, o.a, o.b, o.s); },
        [](const O& o) { return o.affine * o.a + o.s * o.b; });
    record<V3>(
        out, "composed m.Solve(a) + b", items, [](const O& o) { return fields(o.m, o.a, o.b); },
        [](const O& o) { return o.m.Solve(o.a) + o.b; });
    record<V3>(
        out, "composed m.Inverse() * a + b", items,
        [](const O& o) { return fields(o.m, o.a, o.b); },
        [](const O& o) { return o.m.Inverse() * o.a + o.b; });
    // The product is stored in r before the sum reads it. Once inlined, the store no longer
    // separates the two, so the compound operators need cases besides the binary ones.
    record<V3>(out, "composed o = a; o *= s; o += b", items, vectorsAndS, [](const O& o) {
        V3 r = o.a;
        r *= o.s;
        r += o.b;
        return r;
    });
    record<V3>(out, "composed o = a; o /= s; o -= b", items, vectorsAndS, [](const O& o) {
        V3 r = o.a;
        r /= o.s;
        r -= o.b;
        return r;
    });
    // The one scalar result, hence Out = double: the square returned by the inline function meets
    // the sum directly.
    record<double>(
        out, "composed Square(s) + t", items, [](const O& o) { return fields(o.s, o.t); },
        [](const O& o) { return Square(o.s) + o.t; });
}

// Repeats the main shapes on four components, where the vectorised loop loads and stores
// differently from the three-component one.
void addFourDimensional(Record& out, const std::vector<Operands>& items)
{
    using V4 = VectorR4;
    using O = Operands;
    record<V4>(out, "composed p + s * q", items, fourVectorsAndST,
               [](const O& o) { return o.p + o.s * o.q; });
    record<V4>(out, "composed p * s - q * t", items, fourVectorsAndST,
               [](const O& o) { return o.p * o.s - o.q * o.t; });
    record<V4>(out, "composed p / s + q", items, fourVectorsAndST,
               [](const O& o) { return o.p / o.s + o.q; });
    record<V4>(out, "composed p.Normalize() + q", items, fourVectorsAndST, [](const O& o) {
        V4 n = o.p;
        return n.Normalize() + o.q;
    });
    record<V4>(
        out, "composed m4 * p + s * q", items,
        [](const O& o) { return fields(o.m4, o.p, o.q, o.s); },
        [](const O& o) { return o.m4 * o.p + o.s * o.q; });
    // The inverse is computed inside the loop for every element, then applied, so its entries feed
    // products whose sum meets q.
    record<V4>(
        out, "composed m4.Inverse() * p - q", items,
        [](const O& o) { return fields(o.m4, o.p, o.q); },
        [](const O& o) { return o.m4.Inverse() * o.p - o.q; });
    record<V4>(out, "composed o = p; o *= s; o += q", items, fourVectorsAndST, [](const O& o) {
        V4 r = o.p;
        r *= o.s;
        r += o.q;
        return r;
    });
    record<V4>(out, "composed o = p; o /= s; o -= q", items, fourVectorsAndST, [](const O& o) {
        V4 r = o.p;
        r /= o.s;
        r -= o.q;
        return r;
    });
}

void addQuaternions(Record& out, const std::vector<Operands>& items)
{
    using V3 = VectorR3;
    using O = Operands;
    record<V3>(
        out, "composed quat * a + s * b", items,
        [](const O& o) { return fields(o.quat, o.a, o.b, o.s); },
        [](const O& o) { return o.quat * o.a + o.s * o.b; });
    // Turns a through the matrix form of quat, where the case above applies the quaternion
    // directly; the two are separate computations and need not agree in the last bits.
    record<V3>(
        out, "composed quat.ToRotationMap() * a - b", items,
        [](const O& o) { return fields(o.quat, o.a, o.b); },
        [](const O& o) { return o.quat.ToRotationMap() * o.a - o.b; });
    // Chains two stages: the rotated components are scaled by the reciprocal of s, and that
    // product meets b.
    record<V3>(
        out, "composed (quat * a) / s + b", items,
        [](const O& o) { return fields(o.quat, o.a, o.b, o.s); },
        [](const O& o) { return (o.quat * o.a) / o.s + o.b; });
}

} // namespace

void addComposedCases(Record& out)
{
    // The name selects the stream, so renaming it would change every operand recorded below.
    Inputs in("composed expressions");
    std::vector<Operands> items;
    items.reserve(kItems);
    // With 67 items, eight-lane code runs eight full vectors and leaves three elements for the
    // remainder.
    for (int k = 0; k < kItems; ++k) {
        items.push_back(operands(in));
    }
    // The three groups only read the same items, so element k has the same operands in each of
    // them, and their order affects only the order of the lines.
    addThreeDimensional(out, items);
    addFourDimensional(out, items);
    addQuaternions(out, items);
}
