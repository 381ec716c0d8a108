// The scalar and vector helpers of a graphics program: π, degrees and
// radians, indexing, component-wise Min, Max, Clamp and Lerp, and the
// homogeneous VectorR4 of a VectorR3 and back; one call at a time, with the
// result received by an operand, and in loops over arrays, which the
// program's flags vectorise.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"
#include "math_constants.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each add function draws operands from named Inputs streams, calls a helper and writes one line
// to the Record: the helper's name, a case number, the operands and the result. Operands are
// copied before any call that overwrites them, so a line shows what went in. Draws from a stream
// happen in a fixed order, one per statement wherever order matters, because moving, adding or
// removing one changes the later inputs of that stream. The single-call cases run first; the loop
// cases then fill arrays, run one operation over them in a separate function, and record the
// elements afterwards.
const int kRandom = 40;
// As in the other loops: past a whole number of eight-lane vectors.
const int kItems = 67;

// Components of a second vector that often tie with the first's: the same
// value, the zero of the other sign, a NaN, or a value of its own.
double partner(Inputs& in, double a)
{
    // Draws 3, 4 and 5 all fall to the default, so three of the six outcomes give an unrelated
    // value and the other three give the special relations.
    switch (in.below(6)) {
    case 0:
        return a;
    case 1:
        // The test holds for both zeros, and negating gives the other one: 0.0 yields -0.0. The
        // two compare equal but differ in sign, so a recorded Min or Max shows which operand was
        // returned. A NaN fails the test and gets an edge value.
        return a == 0.0 ? -a : in.edge();
    case 2:
        return NAN;
    default:
        return in.any();
    }
}

// The components are drawn into named locals because C++ leaves the order of evaluation of
// function arguments open. Drawn inside the constructor call, x, y and z could take their values
// from the stream in a different order under another compiler.
VectorR3 partner3(Inputs& in, const VectorR3& u)
{
    const double x = partner(in, u.x);
    const double y = partner(in, u.y);
    const double z = partner(in, u.z);
    return VectorR3(x, y, z);
}

// Drawn one statement at a time for the same reason as in partner3; w comes last.
VectorR4 partner4(Inputs& in, const VectorR4& u)
{
    const double x = partner(in, u.x);
    const double y = partner(in, u.y);
    const double z = partner(in, u.z);
    const double w = partner(in, u.w);
    return VectorR4(x, y, z, w);
}

// A Lerp parameter: the ends, their neighbours, the middle, a point outside
// [0, 1], or a random point of [0, 1) (1 subtracted from [1, 2) is exact).
double lerpParameter(Inputs& in)
{
    // The bound in below(7) must match the length of this list. The value 1e-300 is so small that
    // 1.0 - 1e-300 rounds to exactly 1.0, while the parameter itself is still not zero.
    const double specials[] = {0.0, -0.0, 1.0, 0.5, 2.0, -1.0, 1e-300};
    switch (in.below(4)) {
    case 0:
        return specials[in.below(7)];
    case 1:
        return Inputs::ulps(1.0, in.coin() ? 1 : -1);
    default:
        // Draws 2 and 3 both come here, so two of the four outcomes are ordinary interpolation
        // points.
        return in.unitInterval() - 1.0;
    }
}

// A w for the divide: zeros of both signs, infinities, a NaN, the smallest
// subnormal, or an ordinary value.
double divisor(Inputs& in)
{
    if (in.below(3) == 0) {
        return in.edge();
    }
    return in.any();
}

// The constants take no operands, so the operand field is empty and the case number is 0.
void addConstants(Record& out)
{
    out.line("Pi", 0, "", fields(Pi));
    out.line("TwoPi", 0, "", fields(TwoPi));
    out.line("HalfPi", 0, "", fields(HalfPi));
}

void addAngles(Record& out)
{
    // 1e308 degrees is about 1.7e306 radians, which a double can hold, but a product with π formed
    // before dividing by 180 would pass the largest double, about 1.8e308. The order of the
    // operations therefore shows in the result.
    const double degrees[] = {0.0,   -0.0,  1.0,    30.0,  45.0,     60.0,     90.0,      180.0,
                              270.0, 360.0, -720.0, 1e308, 4.9e-324, INFINITY, -INFINITY, NAN};
    // Both 1e307 and 4e306 radians exceed the range of a double once in degrees: 4e306 times about
    // 57.3 is about 2.3e308.
    const double radians[] = {0.0,    -0.0,  Pi,    HalfPi,   TwoPi,    -Pi,       1.0,
                              0.5236, 1e307, 4e306, 4.9e-324, INFINITY, -INFINITY, NAN};
    // The counter runs on from the table into the random cases, so that case numbers under one
    // name stay unique: 0 to 15 for the table, 16 to 55 for the random draws.
    int i = 0;
    for (double d : degrees) {
        out.line("Radians", i++, fields(d), fields(Radians(d)));
    }
    Inputs in("Radians");
    for (int k = 0; k < kRandom; ++k) {
        const double d = in.any();
        out.line("Radians", i++, fields(d), fields(Radians(d)));
    }
    // A sum after the product, which a compiler could fuse with it.
    Inputs sums("Radians plus");
    for (int k = 0; k < kRandom; ++k) {
        const double d = sums.any();
        const double c = sums.any();
        // The same d and c go to both conversions, so equal case numbers under the two names have
        // equal operands.
        out.line("Radians(plus)", k, fields(d, c), fields(Radians(d) + c));
        out.line("Degrees(plus)", k, fields(d, c), fields(Degrees(d) + c));
    }
    // Restarted because Degrees is a name of its own: its 14 table entries take 0 to 13 and the
    // random angles 14 to 53.
    i = 0;
    for (double r : radians) {
        out.line("Degrees", i++, fields(r), fields(Degrees(r)));
    }
    Inputs back("Degrees");
    for (int k = 0; k < kRandom; ++k) {
        const double r = back.angle();
        out.line("Degrees", i++, fields(r), fields(Degrees(r)));
    }
}

void addIndexing(Record& out)
{
    Inputs in("VectorR3::operator[]");
    for (int k = 0; k < 8; ++k) {
        VectorR3 v = vectorR3Of(in, &Inputs::any);
        // Reading through a const reference selects the const overload of operator[]; indexing v
        // itself would select the other one.
        const VectorR3& constant = v;
        const double s = in.any();
        // below(3) keeps the index within 0 to 2, the components a three-vector has.
        const int i = static_cast<int>(in.below(3));
        out.line("VectorR3::operator[](const)", k, fields(v, i), fields(constant[i]));
        // Copied before the write, since the line for the writing form must show the vector as it
        // was.
        const VectorR3 before = v;
        v[static_cast<std::size_t>(i)] = s;
        // The whole vector is recorded, not just the component written, so a change to either of
        // the others would show too.
        out.line("VectorR3::operator[]", k, fields(before, i, s), fields(v));
    }
    Inputs in4("VectorR4::operator[]");
    for (int k = 0; k < 8; ++k) {
        VectorR4 v = vectorR4Of(in4, &Inputs::any);
        const VectorR4& constant = v;
        const double s = in4.any();
        const int i = static_cast<int>(in4.below(4));
        out.line("VectorR4::operator[](const)", k, fields(v, i), fields(constant[i]));
        const VectorR4 before = v;
        v[static_cast<std::size_t>(i)] = s;
        out.line("VectorR4::operator[]", k, fields(before, i, s), fields(v));
    }
    Inputs units("VectorR3::SetUnitZ");
    for (int k = 0; k < 4; ++k) {
        VectorR3 v = vectorR3Of(units, &Inputs::any);
        // The call changes v, and the arguments of out.line may be evaluated in any order. Passing
        // v as the operand could record it after the change.
        const VectorR3 before = v;
        out.line("VectorR3::SetUnitZ", k, fields(before), fields(v.SetUnitZ()));
    }
}

// Min, Max and Clamp of one vector type: the value forms, and each with its
// result received by its first operand.
template <class V>
void addMinMaxClamp(Record& out, const std::string& type, V (*draw)(Inputs&, double (Inputs::*)()),
                    V (*partnerOf)(Inputs&, const V&))
{
    // For VectorR3 this builds "Min(VectorR3,VectorR3)", the same form that the loop cases spell
    // out by hand with "(loop)" added.
    const std::string minName = "Min(" + type + ',' + type + ')';
    const std::string maxName = "Max(" + type + ',' + type + ')';
    const std::string clampName = "Clamp(" + type + ',' + type + ',' + type + ')';
    // The joined string is a temporary, so the pointer from c_str() is good only until the
    // constructor call ends.
    Inputs in(("Min and Max of " + type).c_str());
    for (int k = 0; k < kRandom; ++k) {
        const V u = draw(in, &Inputs::any);
        const V v = partnerOf(in, u);
        out.line(minName.c_str(), k, fields(u, v), fields(Min(u, v)));
        out.line(maxName.c_str(), k, fields(u, v), fields(Max(u, v)));
        // The copy takes the result in place of u, which stays unchanged for the record. It is
        // both an operand and the destination, and is reset from u before Max.
        V into = u;
        into = Min(into, v);
        out.line((minName + "(into-first)").c_str(), k, fields(u, v), fields(into));
        into = u;
        into = Max(into, v);
        out.line((maxName + "(into-first)").c_str(), k, fields(u, v), fields(into));
    }
    Inputs c(("Clamp of " + type).c_str());
    for (int k = 0; k < kRandom; ++k) {
        const V v = draw(c, &Inputs::any);
        const V lo = partnerOf(c, v);
        // The upper bound is derived from the lower one, not from v, so the two bounds often
        // coincide. Nothing puts them in order: lo may be greater than hi, and either may hold a
        // NaN, so the records also fix what Clamp returns for such bounds.
        const V hi = partnerOf(c, lo);
        out.line(clampName.c_str(), k, fields(v, lo, hi), fields(Clamp(v, lo, hi)));
        V into = v;
        into = Clamp(into, lo, hi);
        out.line((clampName + "(into-first)").c_str(), k, fields(v, lo, hi), fields(into));
    }
}

// Each case is recorded twice under the same number, once by value and once with the result
// assigned to the first endpoint, so the two lines can be compared directly.
template <class V>
void addLerp(Record& out, const std::string& type, V (*draw)(Inputs&, double (Inputs::*)()))
{
    const std::string name = "Lerp(" + type + ',' + type + ",double)";
    Inputs in(("Lerp of " + type).c_str());
    for (int k = 0; k < 2 * kRandom; ++k) {
        // Mostly finite endpoints, so that t = 0 and t = 1 show the ends.
        const bool finite = in.below(4) != 0;
        // One flag governs both endpoints, so a case is drawn either wholly from finite values or
        // wholly from the unrestricted ones.
        const V a = draw(in, finite ? &Inputs::finite : &Inputs::any);
        const V b = draw(in, finite ? &Inputs::finite : &Inputs::any);
        const double t = lerpParameter(in);
        out.line(name.c_str(), k, fields(a, b, t), fields(Lerp(a, b, t)));
        V into = a;
        into = Lerp(into, b, t);
        out.line((name + "(into-first)").c_str(), k, fields(a, b, t), fields(into));
    }
}

void addHomogeneous(Record& out)
{
    Inputs in("VectorR4(VectorR3,w)");
    const double specialW[] = {1.0, 0.0, -0.0, NAN};
    for (int k = 0; k < 12; ++k) {
        const VectorR3 v = vectorR3Of(in, &Inputs::any);
        // The first four cases take w from the list and draw nothing for it, since the conditional
        // operator evaluates only the chosen side. Changing the length of the list means changing
        // the 4 here, and it shifts the later draws.
        const double w = k < 4 ? specialW[k] : in.any();
        out.line("VectorR4(VectorR3,w)", k, fields(v, w), fields(VectorR4(v, w)));
        // The operand is recorded with its w, so the line shows that the result depends on the
        // first three components alone.
        out.line("VectorR4::Xyz", k, fields(VectorR4(v, w)), fields(VectorR4(v, w).Xyz()));
    }
    Inputs divide("VectorR4::PerspectiveDivide");
    // The extremes tell a division from a product with the reciprocal. For w = 4.9e-324, 1 / w
    // overflows to infinity, and 0 times infinity is NaN where 0 / w is 0. For w = 1e308 the
    // reciprocal is subnormal and loses precision.
    const double exactW[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1.0, -1.0, 4.9e-324, 1e308};
    int i = 0;
    for (double w : exactW) {
        // Zero components beside others, so that 0·∞ shows.
        const VectorR4 p(1.5, 0.0, -2.0, w);
        out.line("VectorR4::PerspectiveDivide", i++, fields(p), fields(p.PerspectiveDivide()));
    }
    // The numbering goes on from the nine exact divisors, so these 80 cases are 9 to 88.
    for (int k = 0; k < 2 * kRandom; ++k) {
        const VectorR3 v = vectorR3Of(divide, &Inputs::any);
        const double w = divisor(divide);
        const VectorR4 p(v, w);
        out.line("VectorR4::PerspectiveDivide", i++, fields(p), fields(p.PerspectiveDivide()));
    }
    // A sum after the products, which a compiler could fuse with them.
    Inputs sums("VectorR4::PerspectiveDivide plus");
    for (int k = 0; k < kRandom; ++k) {
        const VectorR4 p = vectorR4Of(sums, &Inputs::any);
        const VectorR3 v = vectorR3Of(sums, &Inputs::any);
        out.line("VectorR4::PerspectiveDivide(plus)", k, fields(p, v),
                 fields(p.PerspectiveDivide() + v));
    }
}

// The loops, each a function of its own that the compiler sees whole:
// out[k] = op(a[k], b[k], c[k]).
template <class A, class B, class C, class Out, class Op>
__attribute__((noinline)) void loop(const A* a, const B* b, const C* c, Out* out, int n, Op op)
{
    // Op is a template parameter and every lambda has a type of its own, so each operation gets
    // its own copy of this loop with the call open to inlining. The noinline attribute keeps the
    // loop itself from being merged into the caller.
    for (int k = 0; k < n; ++k) {
        out[k] = op(a[k], b[k], c[k]);
    }
}

// a[k] = op(a[k], b[k], c[k]): the result received by the first operand.
template <class A, class B, class C, class Op>
__attribute__((noinline)) void loopInPlace(A* a, const B* b, const C* c, int n, Op op)
{
    for (int k = 0; k < n; ++k) {
        // Only element k is read and written in step k, so no step depends on another and the loop
        // can still be vectorised.
        a[k] = op(a[k], b[k], c[k]);
    }
}

template <class T> std::vector<T> arrayOf(Inputs& in, T (*draw)(Inputs&))
{
    std::vector<T> items;
    // With 67 items, eight-lane code makes eight full passes over 64 elements and leaves three for
    // the remainder loop, so both paths are recorded.
    for (int k = 0; k < kItems; ++k) {
        items.push_back(draw(in));
    }
    return items;
}

// Out appears in no parameter, so it cannot be deduced; callers therefore spell out the first four
// template arguments and leave Op to deduction. The length comes from a alone, so b and c must be
// at least as long.
template <class A, class B, class C, class Out, class Op>
void recordLoop(Record& out, const char* name, const std::vector<A>& a, const std::vector<B>& b,
                const std::vector<C>& c, Op op)
{
    // Sized before the loop, which writes by index through a raw pointer and never grows the
    // array.
    std::vector<Out> results(a.size());
    loop(a.data(), b.data(), c.data(), results.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k], c[k]), fields(results[k]));
    }
}

template <class A, class B, class C, class Op>
void recordLoopInPlace(Record& out, const char* name, const std::vector<A>& a,
                       const std::vector<B>& b, const std::vector<C>& c, Op op)
{
    // The loop overwrites this copy, so a still holds the operands when the lines are written, and
    // b and c never share storage with the destination.
    std::vector<A> results = a;
    loopInPlace(results.data(), b.data(), c.data(), static_cast<int>(a.size()), op);
    for (std::size_t k = 0; k < a.size(); ++k) {
        out.line(name, static_cast<int>(k), fields(a[k], b[k], c[k]), fields(results[k]));
    }
}

VectorR3 anyVector3(Inputs& in)
{
    return vectorR3Of(in, &Inputs::any);
}

VectorR4 anyVector4(Inputs& in)
{
    return vectorR4Of(in, &Inputs::any);
}

double anyDouble(Inputs& in)
{
    return in.any();
}

double anyAngle(Inputs& in)
{
    return in.angle();
}

// The range 0 to 3 suits a four-vector; the three-vector loop has to fold 3 back to a valid
// component.
int anyIndex(Inputs& in)
{
    return static_cast<int>(in.below(4));
}

// The three-vector operations in loops, each array drawn from a stream of
// its own.
void addLoops3(Record& out)
{
    using V3 = VectorR3;
    // The arrays below are drawn one after another from this one stream, so inserting or
    // reordering one changes the contents of those after it.
    Inputs in("vector helper loops");
    const std::vector<V3> u = arrayOf(in, anyVector3);
    const std::vector<V3> v = arrayOf(in, anyVector3);
    const std::vector<V3> w = arrayOf(in, anyVector3);
    const std::vector<double> t = arrayOf(in, lerpParameter);
    const std::vector<double> d = arrayOf(in, anyDouble);
    const std::vector<double> r = arrayOf(in, anyAngle);
    const std::vector<int> index = arrayOf(in, anyIndex);

    // The shared loop takes three operands, so an operation on one value is given the same array
    // three times and ignores two. The recorded line still shows all three.
    recordLoop<double, double, double, double>(out, "Radians(loop)", d, d, d,
                                               [](double x, double, double) { return Radians(x); });
    recordLoop<double, double, double, double>(out, "Degrees(loop)", r, r, r,
                                               [](double x, double, double) { return Degrees(x); });
    // The third operand is only a filler here; v is repeated to supply it.
    recordLoop<V3, V3, V3, V3>(out, "Min(VectorR3,VectorR3)(loop)", u, v, v,
                               [](const V3& a, const V3& b, const V3&) { return Min(a, b); });
    recordLoop<V3, V3, V3, V3>(out, "Max(VectorR3,VectorR3)(loop)", u, v, v,
                               [](const V3& a, const V3& b, const V3&) { return Max(a, b); });
    recordLoop<V3, V3, V3, V3>(
        out, "Clamp(VectorR3,VectorR3,VectorR3)(loop)", u, v, w,
        [](const V3& x, const V3& lo, const V3& hi) { return Clamp(x, lo, hi); });
    // The same operands as the loop above, so the two sets of lines differ only in where the
    // result is stored.
    recordLoopInPlace(out, "Clamp(VectorR3,VectorR3,VectorR3)(loop,in-place)", u, v, w,
                      [](const V3& x, const V3& lo, const V3& hi) { return Clamp(x, lo, hi); });
    recordLoop<V3, V3, double, V3>(
        out, "Lerp(VectorR3,VectorR3,double)(loop)", u, v, t,
        [](const V3& a, const V3& b, double s) { return Lerp(a, b, s); });
    recordLoopInPlace(out, "Lerp(VectorR3,VectorR3,double)(loop,in-place)", u, v, t,
                      [](const V3& a, const V3& b, double s) { return Lerp(a, b, s); });
    // The index of each element's component, 0 to 2 (3 is read as 2).
    recordLoop<V3, int, int, double>(out, "VectorR3::operator[](loop)", u, index, index,
                                     [](const V3& a, int i, int) { return a[i > 2 ? 2 : i]; });
}

void addLoops4(Record& out)
{
    using V3 = VectorR3;
    using V4 = VectorR4;
    Inputs in("vector helper loops R4");
    const std::vector<V4> p = arrayOf(in, anyVector4);
    const std::vector<V4> q = arrayOf(in, anyVector4);
    const std::vector<V4> s = arrayOf(in, anyVector4);
    const std::vector<double> t = arrayOf(in, lerpParameter);
    const std::vector<V3> u = arrayOf(in, anyVector3);
    // Drawn by divisor, so edge values turn up often; the constructor, divide and Radians loops
    // below share this array.
    const std::vector<double> w = arrayOf(in, divisor);
    const std::vector<int> index = arrayOf(in, anyIndex);

    recordLoop<V4, V4, V4, V4>(out, "Min(VectorR4,VectorR4)(loop)", p, q, q,
                               [](const V4& a, const V4& b, const V4&) { return Min(a, b); });
    recordLoop<V4, V4, V4, V4>(out, "Max(VectorR4,VectorR4)(loop)", p, q, q,
                               [](const V4& a, const V4& b, const V4&) { return Max(a, b); });
    recordLoop<V4, V4, V4, V4>(
        out, "Clamp(VectorR4,VectorR4,VectorR4)(loop)", p, q, s,
        [](const V4& x, const V4& lo, const V4& hi) { return Clamp(x, lo, hi); });
    recordLoopInPlace(out, "Clamp(VectorR4,VectorR4,VectorR4)(loop,in-place)", p, q, s,
                      [](const V4& x, const V4& lo, const V4& hi) { return Clamp(x, lo, hi); });
    recordLoop<V4, V4, double, V4>(
        out, "Lerp(VectorR4,VectorR4,double)(loop)", p, q, t,
        [](const V4& a, const V4& b, double x) { return Lerp(a, b, x); });
    recordLoopInPlace(out, "Lerp(VectorR4,VectorR4,double)(loop,in-place)", p, q, t,
                      [](const V4& a, const V4& b, double x) { return Lerp(a, b, x); });
    recordLoop<V3, double, double, V4>(out, "VectorR4(VectorR3,w)(loop)", u, w, w,
                                       [](const V3& a, double x, double) { return V4(a, x); });
    recordLoop<V4, V4, V4, V3>(out, "VectorR4::Xyz(loop)", p, p, p,
                               [](const V4& a, const V4&, const V4&) { return a.Xyz(); });
    // Each point's w from the divisors, so that zeros and infinities come up.
    recordLoop<V3, double, double, V3>(
        out, "VectorR4::PerspectiveDivide(loop)", u, w, w,
        [](const V3& a, double x, double) { return V4(a, x).PerspectiveDivide(); });
    // The array u serves both as the point and as the addend, so each element computes u / w + u;
    // for w = 1 that is twice u.
    recordLoop<V3, double, V3, V3>(
        out, "VectorR4::PerspectiveDivide(loop,plus)", u, w, u,
        [](const V3& a, double x, const V3& b) { return V4(a, x).PerspectiveDivide() + b; });
    // The Lerp parameters are reused as addends, giving the sum after the product a loop form as
    // well.
    recordLoop<double, double, double, double>(
        out, "Radians(loop,plus)", w, w, t,
        [](double x, double, double c) { return Radians(x) + c; });
    // No folding is needed here, since each index from 0 to 3 names a component of a four-vector.
    recordLoop<V4, int, int, double>(out, "VectorR4::operator[](loop)", p, index, index,
                                     [](const V4& a, int i, int) { return a[i]; });
}

} // namespace

// The one function visible outside this source. The order of the calls fixes the order of the
// lines in the record, so rearranging them changes the output even when every value stays the
// same.
void addVectorHelperCases(Record& out)
{
    addConstants(out);
    addAngles(out);
    addIndexing(out);
    // The string becomes part of the recorded names and must agree with the template argument;
    // nothing checks that it does.
    addMinMaxClamp<VectorR3>(out, "VectorR3", vectorR3Of, partner3);
    addMinMaxClamp<VectorR4>(out, "VectorR4", vectorR4Of, partner4);
    addLerp<VectorR3>(out, "VectorR3", vectorR3Of);
    addLerp<VectorR4>(out, "VectorR4", vectorR4Of);
    addHomogeneous(out);
    addLoops3(out);
    addLoops4(out);
}
