// VectorR4: the value and in-place forms of each operator, normalisation, the
// perpendicular projection, and the great-circle step. That step asserts
// that the vector is a unit vector and the direction perpendicular to it,
// within 1e-4: the condition is evaluated first, as the library writes it,
// and only inputs that pass are handed over.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr4.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

void operatorForms(FuzzInput& in, unsigned /*flags*/)
{
    const VectorR4 u = in.vector4();
    const VectorR4 v = in.vector4();
    const double s = in.bits();

    VectorR4 w = u;
    requireSameValues(w -= v, u - v, "u -= v against u - v");
    w = u;
    requireSameValues(w /= s, u / s, "u /= s against u / s");
    requireSameValues(u + v, VectorR4(u.x + v.x, u.y + v.y, u.z + v.z, u.w + v.w),
                      "u + v componentwise");
    requireSameValues(s * u, VectorR4(s * u.x, s * u.y, s * u.z, s * u.w), "s * u componentwise");
    const VectorR4 copy = u;
    requireSameValues(u.NormSq(), u ^ copy, "NormSq against u ^ u");
    requireSameValues(u.Norm(), std::sqrt(u.NormSq()), "Norm against sqrt(NormSq)");
    w = u;
    // Where NormSq() is not a normal number, a finite non-zero vector is
    // rescaled first and comes out of unit length; everything else divides
    // by Norm().
    const bool finiteNonZero =
        (std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z) && std::isfinite(u.w)) &&
        (u.x != 0.0 || u.y != 0.0 || u.z != 0.0 || u.w != 0.0);
    if (finiteNonZero && !std::isnormal(u.NormSq())) {
        require(std::fabs(w.Normalize().Norm() - 1.0) <= 0x1p-50, "Normalize of an extreme length");
    } else {
        requireSameValues(w.Normalize(), u / u.Norm(), "Normalize against u / Norm");
    }
    w = u;
    requireSameBits(w.Set(v.x, v.y, v.z, v.w), v, "Set from components");
    requireSameBits(VectorR4(), VectorR4::Zero, "the default vector against Zero");
}

// ProjectPerpUnitDiff is the composition of vector operations it is defined
// by, v subtracted first; for u = v and a finite v every step is an exact
// zero.
void projection(FuzzInput& in, unsigned flags)
{
    const VectorR4 v = (flags & 1) != 0 ? in.unitVector4() : in.vector4();
    const VectorR4 u = in.vector4();
    VectorR4 expected = u;
    expected -= v;
    const double d = expected ^ v;
    expected -= d * v;
    requireSameValues(ProjectPerpUnitDiff(u, v), expected,
                      "ProjectPerpUnitDiff against its composition");
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) {
        requireSameBits(ProjectPerpUnitDiff(v, v), VectorR4(),
                        "ProjectPerpUnitDiff of a vector with itself");
    }
}

bool stepAccepted(const VectorR4& v, const VectorR4& dir)
{
    return v.Norm() < 1.0001 && v.Norm() > 0.9999 && (dir ^ v) < 0.0001 && (dir ^ v) > -0.0001;
}

// A unit vector near the tolerance, or arbitrary (flag bit 0); a direction
// that is arbitrary, perpendicular up to rounding and a fuzzed length, or
// zero of either sign. A direction of squared length zero leaves the
// vector's bits alone.
void greatCircle(FuzzInput& in, unsigned flags)
{
    const VectorR4 v = (flags & 1) != 0 ? in.vector4() : in.unitVector4();
    VectorR4 dir = in.vector4();
    switch ((flags >> 1) & 3) {
    case 1:
        dir = ProjectPerpUnitDiff(dir, v);
        break;
    case 2: {
        const double length = in.bounded();
        dir = length * ProjectPerpUnitDiff(in.boundedVector4(), v);
        break;
    }
    case 3:
        dir = 1e-170 * dir;
        break;
    default:
        break;
    }
    if (!stepAccepted(v, dir)) {
        return;
    }
    VectorR4 moved = v;
    moved.RotateUnitInDirection(dir);
    if (dir.NormSq() == 0.0) {
        requireSameBits(moved, v, "RotateUnitInDirection with a zero direction");
    }
}

const FuzzCase cases[] = {operatorForms, projection, greatCircle};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
