// The 3x3 maps with arbitrary entries: constructors and setters, the product
// as a new value against the four in-place products, the determinant, and
// Solve against the inverse. None of them asserts.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_scaling.h"
#include "linearr3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Entries move by name, so this is no arithmetic.
LinearMapR3 transposed(const Matrix3x3& M)
{
    return LinearMapR3(M.m11, M.m12, M.m13, M.m21, M.m22, M.m23, M.m31, M.m32, M.m33);
}

// Arguments go to storage in column order; the setters write every entry.
void constructors(FuzzInput& in, unsigned /*flags*/)
{
    double a[9];
    for (double& v : a) {
        v = in.bits();
    }
    const LinearMapR3 general(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    const RotationMapR3 rotation(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    LinearMapR3 stored;
    std::memcpy(&stored, a, sizeof stored);
    requireSameBits(general, stored, "LinearMapR3 from nine entries");
    requireSameBits(LinearMapR3(rotation), stored, "RotationMapR3 from nine entries");

    LinearMapR3 set = in.map3();
    set.Set(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    requireSameBits(set, general, "Set from nine entries");
    set.SetZero();
    requireSameBits(set, LinearMapR3(), "SetZero against the default LinearMapR3");
    RotationMapR3 identity = in.rotationMap3();
    identity.SetIdentity();
    requireSameBits(identity, RotationMapR3(), "SetIdentity against the default RotationMapR3");
    requireSameBits(identity, RotationMapR3::Identity, "SetIdentity against Identity");
}

// A·B as a new value, and each in-place product arranged to compute the same
// sums of the same products (transposing an argument where the form
// transposes it): the same bits. Either operand may receive A·B.
void products(FuzzInput& in, unsigned /*flags*/)
{
    const LinearMapR3 A = in.map3();
    const LinearMapR3 B = in.map3();
    const LinearMapR3 product = A * B;

    LinearMapR3 m = A;
    m *= B;
    requireSameValues(m, product, "A *= B against A * B");
    m = B;
    m.LeftMultiply(A);
    requireSameValues(m, product, "B.LeftMultiply(A) against A * B");
    m = A;
    m.RightMultiplyTranspose(transposed(B));
    requireSameValues(m, product, "A.RightMultiplyTranspose(transpose B) against A * B");
    m = B;
    m.LeftMultiplyTranspose(transposed(A));
    requireSameValues(m, product, "B.LeftMultiplyTranspose(transpose A) against A * B");

    m = A;
    m = m * B;
    requireSameBits(m, product, "A = A * B");
    m = B;
    m = A * m;
    requireSameBits(m, product, "B = A * B");

    RotationMapR3 ra;
    RotationMapR3 rb;
    std::memcpy(&ra, &A, sizeof ra);
    std::memcpy(&rb, &B, sizeof rb);
    requireSameValues(LinearMapR3(ra * rb), product,
                      "RotationMapR3 product against LinearMapR3 product");
    ra *= rb;
    requireSameValues(LinearMapR3(ra), product, "RotationMapR3 *= against A * B");
}

// The determinant reads entries by name, whatever the class; doubling
// moderate entries (flag bit 0) multiplies it by 8.
void determinant(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 M = (flags & 1) != 0 ? in.moderateMap3() : in.map3();
    RotationMapR3 r;
    std::memcpy(&r, &M, sizeof r);
    requireSameValues(r.Determinant(), M.Determinant(), "Determinant of either class");
    if (allModerate(M)) {
        requireSameValues(scaled(M, 2.0).Determinant(), 8.0 * M.Determinant(),
                          "Determinant of 2M against 8 times that of M");
    }
}

bool equalOrBothNaN(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Solve applies the adjugate to v, then the reciprocal of the determinant;
// the inverse multiplies the adjugate by it first. For a unit vector along
// an axis both come to one adjugate entry times that reciprocal, once the
// zero terms are added (which may turn -0 into +0, so compared by value).
// Bounded entries keep the adjugate finite, so a zero term stays zero.
// Other vectors and entries are only run through Solve.
void solve(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 M = (flags & 1) != 0 ? in.map3() : in.boundedMap3();
    const VectorR3 v = in.vector3();
    M.Solve(v);
    if ((flags & 1) != 0) {
        return;
    }
    const LinearMapR3 inverse = M.Inverse();
    const VectorR3 x1 = M.Solve(VectorR3(1.0, 0.0, 0.0));
    const VectorR3 x2 = M.Solve(VectorR3(0.0, 1.0, 0.0));
    const VectorR3 x3 = M.Solve(VectorR3(0.0, 0.0, 1.0));
    require(equalOrBothNaN(x1.x, inverse.m11) && equalOrBothNaN(x1.y, inverse.m21) &&
                equalOrBothNaN(x1.z, inverse.m31),
            "Solve(e1) against column 1 of Inverse");
    require(equalOrBothNaN(x2.x, inverse.m12) && equalOrBothNaN(x2.y, inverse.m22) &&
                equalOrBothNaN(x2.z, inverse.m32),
            "Solve(e2) against column 2 of Inverse");
    require(equalOrBothNaN(x3.x, inverse.m13) && equalOrBothNaN(x3.y, inverse.m23) &&
                equalOrBothNaN(x3.z, inverse.m33),
            "Solve(e3) against column 3 of Inverse");
}

const FuzzCase cases[] = {constructors, products, determinant, solve};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
