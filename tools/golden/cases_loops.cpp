// The inline operations inside loops over arrays, as a program writes them:
// built with the program's flags, such a loop is vectorised across
// iterations (and at -O3 -march=native into AVX-512), which the one-call
// cases elsewhere never are. Then the batch forms of linear_batch.h on the
// same arrays. Every element must have the bits of the single operation on
// it.

#include "cases.h"

#include "inputs.h"
#include "linear_batch.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Past a whole number of eight-lane vectors, so that the vectorised body, its
// remainder and any peeled iterations all run.
const int kItems = 67;

VectorR3 vector3(Inputs& in)
{
    // The draws go into named locals because the order in which C++ evaluates a call's arguments
    // is unspecified; written as arguments, x, y and z could take different numbers from the
    // stream on another compiler. The other draw functions keep the order the same way, or with an
    // array filled from index 0.
    const double x = in.any();
    const double y = in.any();
    const double z = in.any();
    return VectorR3(x, y, z);
}

VectorR3 finiteVector3(Inputs& in)
{
    const double x = in.finite();
    const double y = in.finite();
    const double z = in.finite();
    return VectorR3(x, y, z);
}

VectorR4 vector4(Inputs& in)
{
    const double x = in.any();
    const double y = in.any();
    const double z = in.any();
    const double w = in.any();
    return VectorR4(x, y, z, w);
}

VectorR4 finiteVector4(Inputs& in)
{
    const double x = in.finite();
    const double y = in.finite();
    const double z = in.finite();
    const double w = in.finite();
    return VectorR4(x, y, z, w);
}

LinearMapR3 map3(Inputs& in)
{
    double e[9];
    for (double& x : e) {
        x = in.finite();
    }
    return LinearMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
}

LinearMapR4 map4(Inputs& in)
{
    double e[16];
    for (double& x : e) {
        x = in.finite();
    }
    return LinearMapR4(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                       e[12], e[13], e[14], e[15]);
}

AffineMapR3 affine(Inputs& in)
{
    double e[12];
    for (double& x : e) {
        x = in.finite();
    }
    return AffineMapR3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11]);
}

Quaternion quaternion(Inputs& in)
{
    const double w = in.finite();
    const double x = in.finite();
    const double y = in.finite();
    const double z = in.finite();
    return Quaternion(w, x, y, z);
}

// T is deduced from the draw function, which takes the stream by reference, so an array begins
// where the last one ended. 67 elements are eight blocks of eight and a remainder of three.
template <class T> std::vector<T> arrayOf(Inputs& in, T (*draw)(Inputs&))
{
    std::vector<T> items;
    for (int k = 0; k < kItems; ++k) {
        items.push_back(draw(in));
    }
    return items;
}

// The loops, each a function of its own: out[k] = op(a[k], b[k]).
template <class A, class B, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, Out* out, int n, Op op)
{
    // op comes as a template argument, so its body can be inlined here and the loop can be
    // vectorised as a whole, while noinline keeps the loop itself apart from its caller. All the
    // arrays must hold at least n elements.
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k]);
    }
}

template <class A, class B, class C, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, const C* c, Out* out, int n, Op op)
{
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k], c[k]);
    }
}

// Out appears in no parameter, so callers name A, B and Out, and the compiler deduces Op. The
// results go to an array of their own, which leaves the inputs intact for the lines written
// afterwards. a sets the length, so b must not be shorter.
template <class A, class B, class Out, class Op>
void record(Record& out, const char* name, const std::vector<A>& a, const std::vector<B>& b, Op op)
{
    std::vector<Out> results(a.size());
    loop(a.data(), b.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k]), fields(results[k]));
    }
}

// The same for an operation of three operands.
template <class A, class B, class C, class Out, class Op>
void record(Record& out, const char* name, const std::vector<A>& a, const std::vector<B>& b,
            const std::vector<C>& c, Op op)
{
    std::vector<Out> results(a.size());
    loop(a.data(), b.data(), c.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k], c[k]), fields(results[k]));
    }
}

// The same for an operation of one operand.
template <class A, class Out, class Op>
void recordUnary(Record& out, const char* name, const std::vector<A>& a, Op op)
{
    // Reuses the two-operand loop by passing a twice; the wrapper drops the second operand.
    std::vector<Out> results(a.size());
    loop(a.data(), a.data(), results.data(), static_cast<int>(a.size()),
         [op](const A& x, const A&) { return op(x); });
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k]), fields(results[k]));
    }
}

// The same with one operand shared by every element, held in a local as a
// program holds its transform.
template <class M, class B, class Out, class Op>
void recordShared(Record& out, const char* name, const M& m, const std::vector<B>& b, Op op)
{
    std::vector<Out> results(b.size());
    // Both the lambda's capture and the loop's op are copies, so the operand lives in the loop
    // function's own parameter: a store to out can't change it, and the compiler need not load it
    // again for each element.
    const M local = m;
    loop(b.data(), b.data(), results.data(), static_cast<int>(b.size()),
         [local, op](const B& x, const B&) { return op(local, x); });
    for (std::size_t k = 0; k < b.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(m, b[k]), fields(results[k]));
    }
}

// A batch form over the whole array, element by element.
template <class M, class T>
void recordBatch(Record& out, const char* name, const M& m, const std::vector<T>& in,
                 void (*batch)(const M&, const T*, T*, std::size_t))
{
    // results is separate from in, so this is the form that writes to another array. The type of
    // the batch parameter also settles which overload an overloaded name such as TransformArray
    // stands for.
    std::vector<T> results(in.size());
    batch(m, in.data(), results.data(), in.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(m, in[k]), fields(results[k]));
    }
}

// A map or a quaternion times itself in a function of its own, where the compiler sees that
// both operands are one object.
template <class Map> __attribute__((noinline)) Map squareOf(const Map& m)
{
    // r is both operands and the receiver, so the product must be complete before any entry of r
    // is overwritten.
    Map r = m;
    r = r * r;
    return r;
}

template <class Map> __attribute__((noinline)) Map timesItself(const Map& m)
{
    return m * m;
}

__attribute__((noinline)) Quaternion timesItselfInPlace(const Quaternion& q)
{
    // With *= the object written is also the right operand: were w stored before the other
    // components are computed, they would be worked out from the new w. For (w, x, y, z) = (0, 1,
    // 0, 0) the square is (-1, 0, 0, 0), but with the new w = -1 the x component would come out as
    // -2.
    Quaternion r = q;
    r *= r;
    return r;
}

// A map replaced by another times it, the result received by the right
// operand.
template <class Map> __attribute__((noinline)) Map leftTimes(const Map& m, const Map& b)
{
    // Takes the replaced map first, so leftTimes(a, b) gives b * a, while leftTimesAll takes b
    // first.
    Map r = m;
    r = b * r;
    return r;
}

// Loops in which every element is replaced by a product that reads it:
// a[k] = a[k] * a[k], then a[k] = b[k] * a[k].
template <class Map> __attribute__((noinline)) void squareAll(Map* a, int n)
{
    // An iteration touches its own element and no other, so the iterations can run side by side
    // provided that an element's old entries are all read before its new ones are stored.
    for (int k = 0; k < n; ++k) {
        a[k] = a[k] * a[k];
    }
}

template <class Map> __attribute__((noinline)) void leftTimesAll(const Map* b, Map* a, int n)
{
    for (int k = 0; k < n; ++k) {
        a[k] = b[k] * a[k];
    }
}

// The map products in loops that replace an operand, and with the result
// received by an operand.
template <class Map>
void recordProducts(Record& out, const char* name, const std::vector<Map>& a,
                    const std::vector<Map>& b)
{
    const std::string loopName = std::string("loop of ") + name;
    // The loops work on copies because a is still needed, as the input of the lines below.
    std::vector<Map> squares = a;
    squareAll(squares.data(), static_cast<int>(squares.size()));
    std::vector<Map> left = a;
    leftTimesAll(b.data(), left.data(), static_cast<int>(left.size()));
    for (std::size_t k = 0; k < a.size(); ++k) {
        const int i = static_cast<int>(k);
        out.line((loopName + "(square in place)").c_str(), i, fields(a[k]), fields(squares[k]));
        out.line((loopName + "(b * a in place)").c_str(), i, fields(b[k], a[k]), fields(left[k]));
        // squareOf and leftTimes make the same products one at a time, so the looped and the
        // single result for an element stand in the same group of four lines and can be compared
        // bit for bit.
        out.line((std::string(name) + "(square)").c_str(), i, fields(a[k]), fields(squareOf(a[k])));
        out.line((std::string(name) + "(b * a into a)").c_str(), i, fields(b[k], a[k]),
                 fields(leftTimes(a[k], b[k])));
    }
}

} // namespace

void addLoopCases(Record& out)
{
    // One stream feeds the arrays in the order of declaration, so a new array drawn from it here,
    // or a changed element count, shifts the inputs of what is drawn later.
    Inputs in("loops");
    const std::vector<VectorR3> u = arrayOf(in, vector3);
    const std::vector<VectorR3> v = arrayOf(in, vector3);
    const std::vector<VectorR4> p = arrayOf(in, vector4);
    const std::vector<VectorR4> q = arrayOf(in, vector4);
    const std::vector<LinearMapR3> a = arrayOf(in, map3);
    const std::vector<LinearMapR3> b = arrayOf(in, map3);
    const std::vector<LinearMapR4> c = arrayOf(in, map4);
    const std::vector<AffineMapR3> t = arrayOf(in, affine);
    const std::vector<Quaternion> qa = arrayOf(in, quaternion);
    const std::vector<Quaternion> qb = arrayOf(in, quaternion);
    const std::vector<VectorR3> eye = arrayOf(in, finiteVector3);
    const std::vector<VectorR3> center = arrayOf(in, finiteVector3);
    const std::vector<VectorR3> up = arrayOf(in, finiteVector3);
    // Drawn from a copy of the stream, which leaves the draws after it as they were.
    Inputs frustumIn = in;
    const std::vector<VectorR4> frustum = arrayOf(frustumIn, finiteVector4);

    using V3 = VectorR3;
    using V4 = VectorR4;
    using M3 = LinearMapR3;
    using M4 = LinearMapR4;
    record<V3, V3, double>(out, "loop of VectorR3 ^", u, v,
                           [](const V3& x, const V3& y) { return x ^ y; });
    record<V3, V3, V3>(out, "loop of Cross(VectorR3,VectorR3)", u, v,
                       [](const V3& x, const V3& y) { return Cross(x, y); });
    record<V3, V3, V3>(out, "loop of VectorR3 *= VectorR3", u, v, [](const V3& x, const V3& y) {
        V3 r = x;
        r *= y;
        return r;
    });
    recordUnary<V3, double>(out, "loop of VectorR3::NormSq", u,
                            [](const V3& x) { return x.NormSq(); });
    // Normalize changes its object, and the loop's operands are const, so it works on a copy.
    recordUnary<V3, V3>(out, "loop of VectorR3::Normalize", u, [](const V3& x) {
        V3 r = x;
        return r.Normalize();
    });
    recordUnary<M3, double>(out, "loop of Matrix3x3::Determinant", a,
                            [](const M3& m) { return m.Determinant(); });
    record<M3, V3, V3>(out, "loop of LinearMapR3 * VectorR3", a, u,
                       [](const M3& m, const V3& x) { return m * x; });
    record<M3, V3, V3>(out, "loop of TransposeTimes(LinearMapR3,VectorR3)", a, u,
                       [](const M3& m, const V3& x) { return TransposeTimes(m, x); });
    record<M3, M3, M3>(out, "loop of LinearMapR3 * LinearMapR3", a, b,
                       [](const M3& x, const M3& y) { return x * y; });
    recordUnary<M3, M3>(out, "loop of LinearMapR3::Inverse", a,
                        [](const M3& m) { return m.Inverse(); });
    record<M3, V3, V3>(out, "loop of LinearMapR3::Solve", a, u,
                       [](const M3& m, const V3& x) { return m.Solve(x); });
    record<AffineMapR3, V3, V3>(out, "loop of AffineMapR3 * VectorR3", t, u,
                                [](const AffineMapR3& m, const V3& x) { return m * x; });
    record<AffineMapR3, V3, V3>(
        out, "loop of AffineMapR3::TransformDirection", t, u,
        [](const AffineMapR3& m, const V3& x) { return m.TransformDirection(x); });
    recordUnary<AffineMapR3, M3>(out, "loop of AffineMapR3::NormalMatrix", t,
                                 [](const AffineMapR3& m) { return m.NormalMatrix(); });
    // The third array selects the three-operand record. SetLookAt fills a map that exists already,
    // so the lambda makes one and returns it as the loop's result.
    record<V3, V3, V3, M4>(out, "loop of LinearMapR4::SetLookAt", eye, center, up,
                           [](const V3& e, const V3& c, const V3& w) {
                               M4 m;
                               m.SetLookAt(e, c, w);
                               return m;
                           });
    // (fovy, aspect, zNear, zFar) in each vector. The names are one word: a
    // target's C library rounds some tangents differently, and the matrix's
    // lists of those lines read a name up to the first space.
    const ClipDepth depths[] = {ClipDepth::MinusOneToOne, ClipDepth::ZeroToOne,
                                ClipDepth::OneToZero};
    const char* const perspectiveNames[] = {"LinearMapR4::SetPerspective/MinusOneToOne(loop)",
                                            "LinearMapR4::SetPerspective/ZeroToOne(loop)",
                                            "LinearMapR4::SetPerspective/OneToZero(loop)"};
    // depths and perspectiveNames are read with the same k, so their orders must agree. The four
    // components of a frustum vector are plain finite draws: nothing here limits the angle or puts
    // the two distances in order.
    for (int k = 0; k < 3; ++k) {
        const ClipDepth depth = depths[k];
        recordUnary<V4, M4>(out, perspectiveNames[k], frustum, [depth](const V4& f) {
            M4 m;
            m.SetPerspective(f.x, f.y, f.z, f.w, depth);
            return m;
        });
    }
    record<V4, V4, double>(out, "loop of VectorR4 ^", p, q,
                           [](const V4& x, const V4& y) { return x ^ y; });
    recordUnary<V4, double>(out, "loop of VectorR4::NormSq", p,
                            [](const V4& x) { return x.NormSq(); });
    recordUnary<M4, double>(out, "loop of LinearMapR4::Determinant", c,
                            [](const M4& m) { return m.Determinant(); });
    recordUnary<M4, M4>(out, "loop of LinearMapR4::Inverse", c,
                        [](const M4& m) { return m.Inverse(); });
    record<M4, V4, V4>(out, "loop of LinearMapR4 * VectorR4", c, p,
                       [](const M4& m, const V4& x) { return m * x; });
    recordShared<M4, V4, V4>(out, "loop of one LinearMapR4 * VectorR4", c[0], p,
                             [](const M4& m, const V4& x) { return m * x; });
    recordShared<M3, V3, V3>(out, "loop of one LinearMapR3 * VectorR3", a[0], u,
                             [](const M3& m, const V3& x) { return m * x; });
    recordShared<AffineMapR3, V3, V3>(out, "loop of one AffineMapR3 * VectorR3", t[0], u,
                                      [](const AffineMapR3& m, const V3& x) { return m * x; });
    using Q = Quaternion;
    record<Q, Q, Q>(out, "loop of Quaternion * Quaternion", qa, qb,
                    [](const Q& x, const Q& y) { return x * y; });
    record<Q, Q, Q>(out, "loop of Quaternion *= Quaternion", qa, qb, [](const Q& x, const Q& y) {
        Q r = x;
        r *= y;
        return r;
    });
    recordUnary<Q, Q>(out, "loop of Quaternion *= itself", qa, [](const Q& x) {
        Q r = x;
        r *= r;
        return r;
    });
    record<Q, V3, V3>(out, "loop of Quaternion * VectorR3", qa, u,
                      [](const Q& x, const V3& y) { return x * y; });
    recordUnary<Q, RotationMapR3>(out, "loop of Quaternion::ToRotationMap", qa,
                                  [](const Q& x) { return x.ToRotationMap(); });
    // Rotations made from the quaternions, and any maps (each of the four
    // branches, infinities, NaNs), without drawing from the stream again.
    std::vector<RotationMapR3> rotations, anyMaps;
    // rotations come from the quaternions of qa; anyMaps takes the nine entries of a[k] as they
    // are, column by column, so nothing makes them orthonormal. a and qa both have kItems
    // elements, which lets one index serve them.
    for (std::size_t k = 0; k < qa.size(); ++k) {
        rotations.push_back(qa[k].ToRotationMap());
        const LinearMapR3& m = a[k];
        anyMaps.emplace_back(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
    }
    recordUnary<RotationMapR3, Q>(out, "loop of Quaternion(RotationMapR3)", rotations,
                                  [](const RotationMapR3& r) { return Q(r); });
    recordUnary<RotationMapR3, Q>(out, "loop of Quaternion(RotationMapR3)(any map)", anyMaps,
                                  [](const RotationMapR3& r) { return Q(r); });
    recordShared<Q, V3, V3>(out, "loop of one Quaternion * VectorR3", qa[0], u,
                            [](const Q& x, const V3& y) { return x * y; });

    recordBatch<LinearMapR4, V4>(out, "TransformArray(LinearMapR4,VectorR4[])", c[0], p,
                                 TransformArray);
    // a[0] is a LinearMapR3, but the function takes a Matrix3x3. Naming M and T makes the argument
    // bind as a Matrix3x3; left to deduction, M would come out as two different types and the call
    // would not compile.
    recordBatch<Matrix3x3, V3>(out, "TransformArray(Matrix3x3,VectorR3[])", a[0], u,
                               TransformArray);
    recordBatch<AffineMapR3, V3>(out, "TransformPoints(AffineMapR3,VectorR3[])", t[0], u,
                                 TransformPoints);
    recordBatch<AffineMapR3, V3>(out, "TransformDirections(AffineMapR3,VectorR3[])", t[0], u,
                                 TransformDirections);
    std::vector<V3> normalized(u.size());
    // There is no map operand here, so recordBatch's signature doesn't fit and the call is written
    // out. The inputs are the same u as in the loop of VectorR3::Normalize above, so the lines can
    // be compared element by element.
    NormalizeArray(u.data(), normalized.data(), u.size());
    for (std::size_t k = 0; k < u.size(); ++k) {
        out.line("NormalizeArray(VectorR3[])", static_cast<int>(k), fields(u[k]),
                 fields(normalized[k]));
    }

    // A map times itself (inline as scalar formulas, g++ 12 with AVX-512
    // vectorises that into a permutation it emits wrongly).
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Matrix3x3& m = a[k];
        // The constructor takes its entries column by column, m11, m21, m31 first; row order would
        // give the transpose. q holds the very entries of a[k], not a true rotation, so that the
        // rotation's product operator meets the same numbers as the general one.
        const RotationMapR3 q(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
        const int i = static_cast<int>(k);
        out.line("operator*(LinearMapR3,LinearMapR3)(square)", i, fields(m),
                 fields(squareOf(a[k])));
        out.line("operator*(LinearMapR3,LinearMapR3)(itself)", i, fields(m),
                 fields(timesItself(a[k])));
        out.line("operator*(RotationMapR3,RotationMapR3)(square)", i, fields(m),
                 fields(squareOf(q)));
        out.line("operator*(RotationMapR3,RotationMapR3)(itself)", i, fields(m),
                 fields(timesItself(q)));
    }
    // squareOf is left to recordProducts further down for this type; here the product goes to a
    // new object.
    for (std::size_t k = 0; k < c.size(); ++k) {
        const int i = static_cast<int>(k);
        out.line("operator*(LinearMapR4,LinearMapR4)(itself)", i, fields(c[k]),
                 fields(timesItself(c[k])));
    }
    for (std::size_t k = 0; k < qa.size(); ++k) {
        const int i = static_cast<int>(k);
        out.line("operator*(Quaternion,Quaternion)(square)", i, fields(qa[k]),
                 fields(squareOf(qa[k])));
        out.line("operator*(Quaternion,Quaternion)(itself)", i, fields(qa[k]),
                 fields(timesItself(qa[k])));
        out.line("Quaternion::operator*=(itself)", i, fields(qa[k]),
                 fields(timesItselfInPlace(qa[k])));
    }

    // Unit vectors to unit vectors, among them the pairs that the inline form
    // hands to the compiled one (equal, opposite, a zero first vector).
    Inputs turns("loop of RotateToMap");
    std::vector<V3> from;
    std::vector<V3> to;
    for (int k = 0; k < kItems; ++k) {
        const double x = turns.ordinary();
        const double y = turns.ordinary();
        const double z = turns.ordinary();
        V3 f(x, y, z);
        f.Normalize();
        const double tx = turns.ordinary();
        const double ty = turns.ordinary();
        const double tz = turns.ordinary();
        V3 g(tx, ty, tz);
        g.Normalize();
        // below(8) gives 0 to 7, so about one pair in eight is equal, one opposite and one has a
        // zero first vector; five in eight stay as drawn. Both vectors are drawn before the
        // switch, so the branch taken has no effect on the draws that follow.
        switch (turns.below(8)) {
        case 0:
            g = f;
            break;
        case 1:
            // Negation is exact, so the pair is opposite to the last bit, with no rounding from a
            // second Normalize.
            g = -f;
            break;
        case 2:
            f.SetZero();
            break;
        default:
            break;
        }
        from.push_back(f);
        to.push_back(g);
    }
    record<V3, V3, RotationMapR3>(out, "loop of RotateToMap", from, to,
                                  [](const V3& x, const V3& y) { return RotateToMap(x, y); });

    // The same pairs at other lengths, and the zero vector as either operand.
    Inputs lengths("loop of RotateToMapAnyLength");
    std::vector<V3> fromAny;
    std::vector<V3> toAny;
    for (std::size_t k = 0; k < from.size(); ++k) {
        // s keeps its sign while t is made non-negative: a negative s turns the first vector
        // round, so an equal pair can become an opposite one. With from = to = (1, 0, 0), s = -4
        // and t = 0.5 the pair is (-4, 0, 0) and (0.5, 0, 0).
        const double s = lengths.wide();
        const double t = std::fabs(lengths.wide());
        fromAny.push_back(s * from[k]);
        toAny.push_back(lengths.below(8) == 0 ? V3() : t * to[k]);
    }
    record<V3, V3, RotationMapR3>(
        out, "loop of RotateToMapAnyLength", fromAny, toAny,
        [](const V3& x, const V3& y) { return RotateToMapAnyLength(x, y); });

    // Drawn from in, which the frustum's copy did not move: d therefore begins at the stream
    // position where frustum began, right after up. A further draw from in above this line would
    // change d and s.
    const std::vector<LinearMapR4> d = arrayOf(in, map4);
    const std::vector<AffineMapR3> s = arrayOf(in, affine);
    std::vector<RotationMapR3> ra, rb;
    // Copies the entries of a and b into the rotation type without making them orthonormal, again
    // column by column. The rotation products thus run on the same numbers as the general ones.
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Matrix3x3& x = a[k];
        const Matrix3x3& y = b[k];
        ra.emplace_back(x.m11, x.m21, x.m31, x.m12, x.m22, x.m32, x.m13, x.m23, x.m33);
        rb.emplace_back(y.m11, y.m21, y.m31, y.m12, y.m22, y.m32, y.m13, y.m23, y.m33);
    }
    // A generic lambda, so one object serves three map types; Op is one type, but its call
    // operator is instantiated for each pair of operand types.
    const auto times = [](const auto& x, const auto& y) { return x * y; };
    record<RotationMapR3, RotationMapR3, RotationMapR3>(
        out, "loop of RotationMapR3 * RotationMapR3", ra, rb, times);
    record<M4, M4, M4>(out, "loop of LinearMapR4 * LinearMapR4", c, d, times);
    record<AffineMapR3, AffineMapR3, AffineMapR3>(out, "loop of AffineMapR3 * AffineMapR3", t, s,
                                                  times);
    recordProducts(out, "LinearMapR3 * LinearMapR3", a, b);
    recordProducts(out, "RotationMapR3 * RotationMapR3", ra, rb);
    recordProducts(out, "LinearMapR4 * LinearMapR4", c, d);
    recordProducts(out, "AffineMapR3 * AffineMapR3", t, s);
    // recordProducts already covers r = r * r for this type through squareOf; this adds the
    // product whose result goes to a new object.
    for (std::size_t k = 0; k < t.size(); ++k) {
        out.line("operator*(AffineMapR3,AffineMapR3)(itself)", static_cast<int>(k), fields(t[k]),
                 fields(timesItself(t[k])));
    }
}
