// The inverses of 3x3 and affine maps: each value form against its in-place
// form, the triangle that the symmetric forms do not read, and the general
// inverse against the symmetric and affine ones where they share formulas.
// The general, symmetric and affine inverses take arbitrary entries. The
// elimination inverses assert on their pivots: their preconditions are
// evaluated first, with the library's arithmetic, and only inputs that pass
// are handed over; the inputs are either arbitrary or built as Uᵀ·D·U, so
// that both the accepted region and its edges are reached.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_scaling.h"
#include "linearr3.h"
#include "math_constants.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

LinearMapR3 linearPart(const AffineMapR3& A)
{
    return LinearMapR3(A.m11, A.m21, A.m31, A.m12, A.m22, A.m32, A.m13, A.m23, A.m33);
}

bool symmetric(const Matrix3x3& M)
{
    return sameBits(M.m12, M.m21) && sameBits(M.m13, M.m31) && sameBits(M.m23, M.m32);
}

// The lower triangle of M with the upper one of U, or the other way round.
LinearMapR3 withUpper(const LinearMapR3& M, const LinearMapR3& U)
{
    LinearMapR3 m = M;
    m.m12 = U.m12;
    m.m13 = U.m13;
    m.m23 = U.m23;
    return m;
}

LinearMapR3 withLower(const LinearMapR3& M, const LinearMapR3& L)
{
    LinearMapR3 m = M;
    m.m21 = L.m21;
    m.m31 = L.m31;
    m.m32 = L.m32;
    return m;
}

LinearMapR3 mirroredLower(const LinearMapR3& M)
{
    LinearMapR3 m = M;
    m.m12 = M.m21;
    m.m13 = M.m31;
    m.m23 = M.m32;
    return m;
}

// Arbitrary entries, or moderate ones (flag bit 0), whose doubling halves
// the inverse.
LinearMapR3 inverseInput(FuzzInput& in, unsigned flags)
{
    return (flags & 1) != 0 ? in.moderateMap3() : in.map3();
}

void general(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 M = inverseInput(in, flags);
    const LinearMapR3 inverse = M.Inverse();
    LinearMapR3 inverted = M;
    requireSameValues(inverted.Invert(), inverse, "LinearMapR3 Invert against Inverse");
    if (allModerate(M)) {
        requireSameValues(scaled(M, 2.0).Inverse(), scaled(inverse, 0.5),
                          "Inverse of 2M against half the inverse of M");
    }

    const AffineMapR3 A = in.affine3();
    AffineMapR3 affine = A;
    affine.Invert();
    requireSameValues(affine, A.Inverse(), "AffineMapR3 Invert against Inverse");
    requireSameValues(linearPart(affine), linearPart(A).Inverse(),
                      "affine inverse's linear part against the 3x3 inverse");
}

// The three forms agree, write a symmetric result, ignore the upper
// triangle and, for a symmetric map, agree with the general inverse: on and
// below the diagonal its formulas are the same by entry name; above it they
// multiply some of the same pairs in the other order, which changes nothing
// but the NaN that comes out of two NaN operands.
void symmetricInverse(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 M = inverseInput(in, flags);
    const LinearMapR3 otherUpper = withUpper(M, in.map3());

    const LinearMapR3 value = M.InverseSymmetric();
    LinearMapR3 out = in.map3();
    M.InverseSymmetric(out);
    requireSameValues(out, value, "InverseSymmetric(out) against InverseSymmetric()");
    LinearMapR3 inPlace = M;
    inPlace.InvertSymmetric();
    requireSameValues(inPlace, value, "InvertSymmetric against InverseSymmetric");
    require(symmetric(value), "InverseSymmetric gives a symmetric map");
    requireSameBits(otherUpper.InverseSymmetric(), value,
                    "InverseSymmetric ignores the upper triangle");
    LinearMapR3 otherOut = otherUpper;
    otherUpper.InverseSymmetric(otherOut);
    requireSameBits(otherOut, out, "InverseSymmetric(out) ignores the upper triangle");
    LinearMapR3 otherInPlace = otherUpper;
    requireSameBits(otherInPlace.InvertSymmetric(), inPlace,
                    "InvertSymmetric ignores the upper triangle");
    if (allModerate(M)) {
        requireSameValues(scaled(M, 2.0).InverseSymmetric(), scaled(value, 0.5),
                          "InverseSymmetric of 2M against half that of M");
    }

    requireSameValues(mirroredLower(M).Inverse(), value,
                      "InverseSymmetric against Inverse of the symmetric map");
}

// The upper triangle and diagonal of Uᵀ·D·U for U unit upper triangular with
// entries u12, u13, u23 and D = diag(d1, d2, d3); the lower triangle is
// left arbitrary, since the elimination inverses do not read it.
void buildFromFactors(LinearMapR3& S, const double (&u)[3], const double (&d)[3])
{
    S.m11 = d[0];
    S.m12 = d[0] * u[0];
    S.m13 = d[0] * u[1];
    S.m22 = d[0] * u[0] * u[0] + d[1];
    S.m23 = d[0] * u[0] * u[1] + d[1] * u[2];
    S.m33 = (d[0] * u[1] * u[1] + d[1] * u[2] * u[2]) + d[2];
}

// Arbitrary entries, moderate ones (flag bit 4), or Uᵀ·D·U from bounded
// factors (flag bit 0): D's entries are magnitudes, a zero one becoming 1
// for the definite inverse, and flag bits 1 to 3 make them zero for the
// semidefinite one.
LinearMapR3 eliminationInput(FuzzInput& in, unsigned flags, bool positive)
{
    LinearMapR3 S = (flags & 16) != 0 ? in.moderateMap3() : in.map3();
    if ((flags & 1) == 0) {
        return S;
    }
    double u[3];
    double d[3];
    for (double& v : u) {
        v = in.bounded();
    }
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fabs(in.bounded());
        if (d[i] == 0.0 || (!positive && (flags & (2u << i)) != 0)) {
            d[i] = positive ? 1.0 : 0.0;
        }
    }
    buildFromFactors(S, u, d);
    return S;
}

// The entries the elimination inverses read.
bool upperModerate(const LinearMapR3& S)
{
    return moderate(S.m11) && moderate(S.m12) && moderate(S.m13) && moderate(S.m22) &&
           moderate(S.m23) && moderate(S.m33);
}

// The pivots as the positive-definite inverses form them, u23star being the
// one value the two forms form differently.
struct Pivots {
    bool accepted;
    double u23star;
};

Pivots positiveDefinitePivots(const LinearMapR3& S, bool inPlaceForm)
{
    if (!(S.m11 > 0.0)) {
        return {false, 0.0};
    }
    const double r1 = 1.0 / S.m11;
    const double u12 = S.m12 * r1;
    const double u13 = S.m13 * r1;
    const double u22star = S.m22 - S.m12 * u12;
    const double u23star = inPlaceForm ? S.m23 - S.m12 * u13 : S.m23 - S.m13 * u12;
    const double u33star = S.m33 - S.m13 * u13;
    if (!(u22star > 0.0)) {
        return {false, u23star};
    }
    const double r2 = 1.0 / u22star;
    const double u23 = u23star * r2;
    const double u33starstar = u33star - u23star * u23;
    return {u33starstar > 0.0, u23star};
}

// The out and value forms agree; each form ignores the lower triangle and
// writes a symmetric result. The in-place form forms u23star in the other
// order: where that gives the same bits the whole arithmetic is the same.
// Doubling moderate entries doubles the pivots and halves the inverse.
void positiveDefinite(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 S = eliminationInput(in, flags, true);
    const LinearMapR3 otherLower = withLower(S, in.map3());
    const LinearMapR3 doubled = scaled(S, 2.0);
    const bool scales = upperModerate(S);

    const Pivots outPivots = positiveDefinitePivots(S, false);
    const Pivots inPlacePivots = positiveDefinitePivots(S, true);
    if (scales) {
        require(positiveDefinitePivots(doubled, false).accepted == outPivots.accepted &&
                    positiveDefinitePivots(doubled, true).accepted == inPlacePivots.accepted,
                "doubling a map keeps the signs of its pivots");
    }
    if (outPivots.accepted) {
        const LinearMapR3 value = S.InversePositiveDefinite();
        LinearMapR3 out = in.map3();
        S.InversePositiveDefinite(out);
        requireSameValues(out, value, "InversePositiveDefinite(out) against the value form");
        require(symmetric(value), "InversePositiveDefinite gives a symmetric map");
        requireSameBits(otherLower.InversePositiveDefinite(), value,
                        "InversePositiveDefinite ignores the lower triangle");
        if (inPlacePivots.accepted && sameBits(outPivots.u23star, inPlacePivots.u23star)) {
            LinearMapR3 inPlace = S;
            requireSameValues(inPlace.InvertPositiveDefinite(), value,
                              "InvertPositiveDefinite against InversePositiveDefinite");
        }
        if (scales) {
            requireSameValues(doubled.InversePositiveDefinite(), scaled(value, 0.5),
                              "InversePositiveDefinite of 2S against half that of S");
        }
    }
    if (inPlacePivots.accepted) {
        LinearMapR3 inPlace = S;
        LinearMapR3 other = otherLower;
        inPlace.InvertPositiveDefinite();
        require(symmetric(inPlace), "InvertPositiveDefinite gives a symmetric map");
        requireSameBits(other.InvertPositiveDefinite(), inPlace,
                        "InvertPositiveDefinite ignores the lower triangle");
        if (scales) {
            LinearMapR3 inPlaceDoubled = doubled;
            requireSameValues(inPlaceDoubled.InvertPositiveDefinite(), scaled(inPlace, 0.5),
                              "InvertPositiveDefinite of 2S against half that of S");
        }
    }
}

// The semidefinite inverse's assertions, and whether it raises a pivot to the
// floor; a pivot equal to the floor is kept.
struct SemidefiniteCheck {
    bool accepted;
    bool raised;
};

SemidefiniteCheck semidefinitePivots(const LinearMapR3& S)
{
    const double trace = (S.m11 + S.m22) + S.m33;
    if (!(trace >= 0.0)) {
        return {false, false};
    }
    const double epsilon = 1e-5 * trace;
    if (!(S.m11 > -epsilon)) {
        return {false, false};
    }
    const double p1 = Max(epsilon, S.m11);
    const double r1 = 1.0 / p1;
    const double u12 = S.m12 * r1;
    const double u13 = S.m13 * r1;
    const double u22star = S.m22 - S.m12 * u12;
    const double u23star = S.m23 - S.m12 * u13;
    const double u33star = S.m33 - S.m13 * u13;
    if (!(u22star > -epsilon)) {
        return {false, false};
    }
    const double p2 = Max(epsilon, u22star);
    const double r2 = 1.0 / p2;
    const double u23 = u23star * r2;
    const double u33starstar = u33star - u23star * u23;
    if (!(u33starstar > -epsilon)) {
        return {false, false};
    }
    const bool raised = epsilon > S.m11 || epsilon > u22star || epsilon > u33starstar;
    return {true, raised};
}

// The semidefinite inverse ignores the lower triangle and writes a
// symmetric result. When no pivot is raised it is the in-place
// positive-definite inverse, arithmetic for arithmetic. Doubling moderate
// entries doubles the floor with the pivots, so the same pivots are raised,
// and halves the inverse.
void semidefinite(FuzzInput& in, unsigned flags)
{
    const LinearMapR3 S = eliminationInput(in, flags, false);
    const LinearMapR3 otherLower = withLower(S, in.map3());
    const LinearMapR3 doubled = scaled(S, 2.0);
    const bool scales = upperModerate(S);
    const SemidefiniteCheck check = semidefinitePivots(S);
    if (scales) {
        const SemidefiniteCheck doubledCheck = semidefinitePivots(doubled);
        require(doubledCheck.accepted == check.accepted && doubledCheck.raised == check.raised,
                "doubling a map keeps its semidefinite pivots' tests");
    }
    if (!check.accepted) {
        return;
    }
    LinearMapR3 inPlace = S;
    inPlace.InvertPositiveSemidefinite();
    require(symmetric(inPlace), "InvertPositiveSemidefinite gives a symmetric map");
    LinearMapR3 other = otherLower;
    requireSameBits(other.InvertPositiveSemidefinite(), inPlace,
                    "InvertPositiveSemidefinite ignores the lower triangle");
    if (!check.raised && positiveDefinitePivots(S, true).accepted) {
        LinearMapR3 definite = S;
        requireSameValues(definite.InvertPositiveDefinite(), inPlace,
                          "InvertPositiveSemidefinite without raised pivots against "
                          "InvertPositiveDefinite");
    }
    if (scales) {
        LinearMapR3 inPlaceDoubled = doubled;
        requireSameValues(inPlaceDoubled.InvertPositiveSemidefinite(), scaled(inPlace, 0.5),
                          "InvertPositiveSemidefinite of 2S against half that of S");
    }
}

const FuzzCase cases[] = {general, symmetricInverse, positiveDefinite, semidefinite};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
