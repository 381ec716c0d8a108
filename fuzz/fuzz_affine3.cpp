// AffineMapR3 with arbitrary entries: the constructor and SetLinearPart, and
// the three compositions against the in-place one and against the 3x3
// product of the linear parts. None of them asserts.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr3.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

LinearMapR3 linearPart(const AffineMapR3& A)
{
    return LinearMapR3(A.m11, A.m21, A.m31, A.m12, A.m22, A.m32, A.m13, A.m23, A.m33);
}

AffineMapR3 withTranslation(const Matrix3x3& M, double t1, double t2, double t3)
{
    return AffineMapR3(M.m11, M.m21, M.m31, M.m12, M.m22, M.m32, M.m13, M.m23, M.m33, t1, t2, t3);
}

void requireSameLinearPart(const AffineMapR3& A, const Matrix3x3& M, const char* what)
{
    requireSameValues(linearPart(A), LinearMapR3(M), what);
}

void requireSameTranslation(const AffineMapR3& A, const AffineMapR3& B, const char* what)
{
    require(sameBits(A.m14, B.m14) && sameBits(A.m24, B.m24) && sameBits(A.m34, B.m34), what);
}

// Arguments are taken column by column, whatever the storage.
void constructors(FuzzInput& in, unsigned /*flags*/)
{
    double a[12];
    for (double& v : a) {
        v = in.bits();
    }
    const AffineMapR3 A(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    const double byRows[12] = {a[0], a[3], a[6], a[1], a[4],  a[7],
                               a[2], a[5], a[8], a[9], a[10], a[11]};
    AffineMapR3 stored = A;
    std::memcpy(&stored, byRows, sizeof stored);
    requireSameBits(A, stored, "AffineMapR3 from twelve entries");

    AffineMapR3 B = in.affine3();
    const AffineMapR3 before = B;
    B.SetLinearPart(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    requireSameBits(linearPart(B), linearPart(A), "SetLinearPart");
    requireSameTranslation(B, before, "SetLinearPart leaves the translation");
}

// A∘B as a new value and in place; its linear part is the 3x3 product of
// the linear parts. Either operand may receive the new value.
void compose(FuzzInput& in, unsigned /*flags*/)
{
    const AffineMapR3 A = in.affine3();
    const AffineMapR3 B = in.affine3();
    const AffineMapR3 AB = A * B;

    AffineMapR3 m = A;
    m *= B;
    requireSameValues(m, AB, "A *= B against A * B");
    requireSameLinearPart(AB, linearPart(A) * linearPart(B), "linear part of A * B");
    m = A;
    m = m * B;
    requireSameBits(m, AB, "A = A * B");
    m = B;
    m = A * m;
    requireSameBits(m, AB, "B = A * B");
}

// A∘M keeps A's translation and has the linear part L_A·M. M∘B is A∘B for
// the affine map with M's linear part and a translation of -0, whose adding
// changes no value (x + -0 is x, a zero of either sign included).
void composeWithLinear(FuzzInput& in, unsigned /*flags*/)
{
    const AffineMapR3 A = in.affine3();
    const LinearMapR3 M = in.map3();

    const AffineMapR3 AM = A * M;
    requireSameLinearPart(AM, linearPart(A) * M, "linear part of A * M");
    requireSameTranslation(AM, A, "A * M keeps A's translation");

    const AffineMapR3 MA = M * A;
    requireSameValues(MA, withTranslation(M, -0.0, -0.0, -0.0) * A,
                      "M * A against the affine M with translation -0");
}

const FuzzCase cases[] = {constructors, compose, composeWithLinear};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
