// VectorR3 with arbitrary components: the value and in-place forms of each
// operator, normalisation, the largest component, the perpendiculars of
// GetOrtho and the two in-place rotations. None of them asserts.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

void operatorForms(FuzzInput& in, unsigned /*flags*/)
{
    const VectorR3 u = in.vector3();
    const VectorR3 v = in.vector3();
    const double s = in.bits();

    VectorR3 w = u;
    requireSameValues(w += v, u + v, "u += v against u + v");
    w = v;
    requireSameValues(w *= s, s * v, "v *= s against s * v");
    w = u;
    requireSameValues(w /= s, u / s, "u /= s against u / s");
    w = u;
    w -= v;
    requireSameValues(w, VectorR3(u.x - v.x, u.y - v.y, u.z - v.z), "u -= v componentwise");
    const VectorR3 copy = u;
    requireSameValues(u.NormSq(), u ^ copy, "NormSq against u ^ u");
    requireSameValues(u.Norm(), std::sqrt(u.NormSq()), "Norm against sqrt(NormSq)");
    w = u;
    // Where NormSq() is not a normal number, a finite non-zero vector is
    // rescaled first and comes out of unit length; everything else divides
    // by Norm().
    const bool finiteNonZero = (std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z)) &&
                               (u.x != 0.0 || u.y != 0.0 || u.z != 0.0);
    if (finiteNonZero && !std::isnormal(u.NormSq())) {
        require(std::fabs(w.Normalize().Norm() - 1.0) <= 0x1p-50, "Normalize of an extreme length");
    } else {
        requireSameValues(w.Normalize(), u / u.Norm(), "Normalize against u / Norm");
    }

    // u *= u reads its own components as each line rewrites them: x first,
    // then y from the new x, then z from the new x and y. So each component
    // is that of an ordinary cross product with a copy as it stands then.
    VectorR3 self = u;
    self *= self;
    VectorR3 first = u;
    first *= copy;
    VectorR3 second = u;
    second *= VectorR3(first.x, u.y, u.z);
    VectorR3 third = u;
    third *= VectorR3(first.x, second.y, u.z);
    requireSameValues(self, VectorR3(first.x, second.y, third.z),
                      "u *= u reads the components it has rewritten");

    w = u;
    requireSameBits(w.SetZero(), VectorR3(), "SetZero");
    requireSameBits(w, VectorR3::Zero, "SetZero against Zero");
    w = u;
    requireSameBits(w.SetUnitX(), VectorR3(1.0, 0.0, 0.0), "SetUnitX");
    requireSameBits(w.SetUnitY(), VectorR3(0.0, 1.0, 0.0), "SetUnitY");
    requireSameBits(w.Set(v), v, "Set from a vector");
    requireSameBits(w.Set(u.x, u.y, u.z), u, "Set from components");
}

// A NaN x gives NaN; otherwise the result is the magnitude of one component
// and no smaller than any other component's that is a number. Zero comes out
// as -0 (the negation of +0), hence the comparisons by value.
void maxAbs(FuzzInput& in, unsigned /*flags*/)
{
    const VectorR3 u = in.vector3();
    const double m = u.MaxAbs();
    if (std::isnan(u.x)) {
        require(std::isnan(m), "MaxAbs of a NaN x");
        return;
    }
    require(m == std::fabs(u.x) || m == std::fabs(u.y) || m == std::fabs(u.z),
            "MaxAbs is one component's magnitude");
    for (const double c : {u.x, u.y, u.z}) {
        require(std::isnan(c) || m >= std::fabs(c), "MaxAbs below a component");
    }
}

// The three-argument form is the two-argument one for v, then w = u, w *= v
// and w.Normalize(). For a unit u the frame is orthonormal.
void ortho(FuzzInput& in, unsigned flags)
{
    const VectorR3 u = (flags & 1) != 0 ? in.unitVector3() : in.vector3();
    // Whatever the outputs held before does not matter.
    VectorR3 v1 = in.vector3();
    VectorR3 v2 = in.vector3();
    VectorR3 w = in.vector3();
    GetOrtho(u, v1);
    GetOrtho(u, v2, w);
    requireSameValues(v2, v1, "GetOrtho(u, v, w) writes v as GetOrtho(u, v)");
    VectorR3 cross = u;
    cross *= v1;
    cross.Normalize();
    requireSameValues(w, cross, "GetOrtho(u, v, w) writes w = u x v normalised");

    if ((flags & 1) != 0) {
        const double tolerance = 1e-12;
        require(std::fabs(v1.NormSq() - 1.0) < tolerance, "GetOrtho: v is a unit vector");
        require(std::fabs(w.NormSq() - 1.0) < tolerance, "GetOrtho: w is a unit vector");
        require(std::fabs(u ^ v1) < tolerance, "GetOrtho: v perpendicular to u");
        require(std::fabs(u ^ w) < tolerance, "GetOrtho: w perpendicular to u");
        require(std::fabs(v1 ^ w) < tolerance, "GetOrtho: w perpendicular to v");
    }
}

// Rotate computes everything from the old components before writing, so the
// vector may be its own axis; RotateUnitInDirection assigns from a
// temporary, so it may be its own direction; a direction of squared length
// zero leaves the vector's bits alone.
void rotations(FuzzInput& in, unsigned flags)
{
    const VectorR3 v = in.vector3();
    const VectorR3 axis = (flags & 1) != 0 ? in.unitVector3() : in.vector3();
    const double theta = in.bits();
    const VectorR3 dir = (flags & 2) != 0 ? 1e-170 * in.vector3() : in.vector3();

    VectorR3 turned = v;
    turned.Rotate(theta, axis);
    VectorR3 self = axis;
    VectorR3 axisCopy = axis;
    requireSameBits(self.Rotate(theta, self), axisCopy.Rotate(theta, axis),
                    "Rotate with the vector as its own axis");

    VectorR3 moved = v;
    moved.RotateUnitInDirection(dir);
    if (dir.NormSq() == 0.0) {
        requireSameBits(moved, v, "RotateUnitInDirection with a zero direction");
    }
    VectorR3 selfDir = dir;
    VectorR3 dirCopy = dir;
    requireSameBits(selfDir.RotateUnitInDirection(selfDir), dirCopy.RotateUnitInDirection(dir),
                    "RotateUnitInDirection with the vector as its own direction");
}

const FuzzCase cases[] = {operatorForms, maxAbs, ortho, rotations};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return runFuzzCase(cases, data, size);
}
