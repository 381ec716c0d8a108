// The operations over arrays against the single operations they name:
// element for element the same bits (a NaN's sign and payload aside), into a
// separate array and in place, for counts that fill whole vector registers
// and leave every remainder, with arrays starting at any element. count = 0
// reads neither pointer.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linear_batch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Up to 40 elements (five blocks of eight), one element of offset either
// side, so that the array starts where the input says.
constexpr std::size_t kMaxCount = 40;

template <class V> struct Arrays {
    std::vector<V> in;
    std::vector<V> out;
    std::size_t offset;
    std::size_t count;
};

VectorR3 element3(FuzzInput& in, bool raw)
{
    return raw ? in.vector3() : in.boundedVector3();
}

VectorR4 element4(FuzzInput& in, bool raw)
{
    return raw ? in.vector4() : in.boundedVector4();
}

template <class V, class Next> Arrays<V> arrays(FuzzInput& in, Next next)
{
    Arrays<V> a;
    a.count = in.byte() % (kMaxCount + 1);
    a.offset = in.byte() % 2;
    a.in.resize(a.count + 1);
    a.out.assign(a.count + 1, V());
    for (std::size_t k = 0; k < a.count; ++k) {
        a.in[a.offset + k] = next();
    }
    return a;
}

// out[k] against single(in[k]), for the batch form into a separate array and
// in place.
template <class V, class Batch, class Single>
void compare(Arrays<V>& a, Batch batch, Single single, const char* what)
{
    const V* in = a.in.data() + a.offset;
    V* out = a.out.data() + a.offset;
    batch(in, out, a.count);
    for (std::size_t k = 0; k < a.count; ++k) {
        requireSameValues(out[k], single(in[k]), what);
    }
    std::vector<V> inPlace = a.in;
    V* p = inPlace.data() + a.offset;
    batch(p, p, a.count);
    for (std::size_t k = 0; k < a.count; ++k) {
        requireSameValues(p[k], single(in[k]), what);
    }
}

void transformArray4(FuzzInput& in, unsigned flags)
{
    const LinearMapR4 A = (flags & 1) != 0 ? in.map4() : in.moderateMap4();
    Arrays<VectorR4> a = arrays<VectorR4>(in, [&] { return element4(in, (flags & 2) != 0); });
    compare(
        a, [&](const VectorR4* i, VectorR4* o, std::size_t n) { TransformArray(A, i, o, n); },
        [&](const VectorR4& v) { return A * v; }, "TransformArray (4x4) against A * v");
    TransformArray(A, static_cast<const VectorR4*>(nullptr), nullptr, 0);
}

void transformArray3(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 A = (flags & 1) != 0 ? in.map3() : in.moderateMap3();
    Arrays<VectorR3> a = arrays<VectorR3>(in, [&] { return element3(in, (flags & 2) != 0); });
    compare(
        a, [&](const VectorR3* i, VectorR3* o, std::size_t n) { TransformArray(A, i, o, n); },
        [&](const VectorR3& v) { return A * v; }, "TransformArray (3x3) against A * v");
    TransformArray(A, static_cast<const VectorR3*>(nullptr), nullptr, 0);
}

void transformPoints(FuzzInput& in, unsigned flags)
{
    const AffineMapR3 A = in.affine3();
    Arrays<VectorR3> a = arrays<VectorR3>(in, [&] { return element3(in, (flags & 2) != 0); });
    compare(
        a, [&](const VectorR3* i, VectorR3* o, std::size_t n) { TransformPoints(A, i, o, n); },
        [&](const VectorR3& p) { return A * p; }, "TransformPoints against A * p");
    TransformPoints(A, nullptr, nullptr, 0);
}

void transformDirections(FuzzInput& in, unsigned flags)
{
    const AffineMapR3 A = in.affine3();
    Arrays<VectorR3> a = arrays<VectorR3>(in, [&] { return element3(in, (flags & 2) != 0); });
    compare(
        a, [&](const VectorR3* i, VectorR3* o, std::size_t n) { TransformDirections(A, i, o, n); },
        [&](const VectorR3& d) { return A.TransformDirection(d); },
        "TransformDirections against A.TransformDirection(d)");
    TransformDirections(A, nullptr, nullptr, 0);
}

void normalizeArray(FuzzInput& in, unsigned flags)
{
    Arrays<VectorR3> a = arrays<VectorR3>(in, [&] { return element3(in, (flags & 2) != 0); });
    compare(
        a, [](const VectorR3* i, VectorR3* o, std::size_t n) { NormalizeArray(i, o, n); },
        [](VectorR3 v) { return v.Normalize(); }, "NormalizeArray against Normalize");
    NormalizeArray(nullptr, nullptr, 0);
}

const FuzzCase cases[] = {transformArray4, transformArray3, transformPoints, transformDirections,
                          normalizeArray};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
