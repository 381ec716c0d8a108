// A program written as the library's programs always were: every name
// unqualified in the global namespace, and the same entities under varnolo::.

#include <linear_batch.h>
#include <linear_exact.h>
#include <linear_geometry.h>
#include <linear_homogeneous.h>
#include <linear_projection.h>
#include <linearr3.h>
#include <linearr4.h>
#include <math_constants.h>
#include <portable_math.h>
#include <quaternion.h>

#include <cstdio>
#include <sstream>
#include <type_traits>

// Names the type through both scopes: a second class of the same layout under either name would
// fail here.
static_assert(std::is_same<::VectorR3, varnolo::VectorR3>::value, "one VectorR3");
static_assert(std::is_same<::Quaternion, varnolo::Quaternion>::value, "one Quaternion");
static_assert(std::is_same<::ClipDepth, varnolo::ClipDepth>::value, "one ClipDepth");
// Taking the address also pins the signature, and an overloaded sin would have no single type for
// decltype to give.
static_assert(std::is_same<decltype(&portable_math::sin), double (*)(double)>::value,
              "portable_math reached without varnolo::");

// Both arguments must deduce the same P, so entities of different types already fail to compile;
// equal addresses then prove one entity, not two with equal values.
template <class P> constexpr bool sameEntity(P a, P b)
{
    return a == b;
}
// Max is overloaded for vectors too: the scalar one by its type.
using ScalarMax = double (*)(const double&, const double&);
// Square needs no such cast to a pointer type, which holds only while it has no overloads.
static_assert(sameEntity<ScalarMax>(&::Max, &varnolo::Max) &&
                  sameEntity(&::Square, &varnolo::Square),
              "one Max, one Square");
static_assert(sameEntity(&::RootTwo, &varnolo::RootTwo), "one RootTwo");

int main()
{
    int failures = 0;
    // A failed check is counted and the run goes on, so one run prints every mismatch.
    const auto check = [&failures](bool holds, const char* what) {
        if (!holds) {
            std::printf("FAIL: %s\n", what);
            ++failures;
        }
    };

    const VectorR3 u(1.0, 0.0, 0.0);
    const varnolo::VectorR3 v(0.0, 1.0, 0.0);
    check(Cross(u, v) == VectorR3(0.0, 0.0, 1.0), "Cross of the global and the namespaced type");
    check(linear_exact::product(3.0, 0.5) == 1.5, "linear_exact::product unqualified");

    Quaternion q;
    // The angle is a double close to pi/2, not pi/2 itself, so the turned vector is compared
    // within a tolerance.
    q.SetRotate(VectorR3(0.0, 0.0, 1.0), 0.5 * 3.141592653589793);
    const VectorR3 turned = q * u;
    // Squaring bounds x on both sides of zero: Square(x) < 1e-30 means |x| < 1e-15.
    check(Square(turned.x) < 1e-30 && Max(turned.y, 0.0) > 1.0 - 1e-15, "a quarter turn of x");

    // The last three arguments are the translation, so the origin with w = 1 must land on (2, 3,
    // 4, 1).
    const LinearMapR4 h = ToLinearMapR4(AffineMapR3(1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4));
    check(h * VectorR4(0.0, 0.0, 0.0, 1.0) == VectorR4(2.0, 3.0, 4.0, 1.0), "the homogeneous map");
    VectorR3 normalized[1] = {VectorR3(0.0, 0.0, 2.0)};
    // Source and destination are the same array, so this also runs the call in place.
    NormalizeArray(normalized, normalized, 1);
    check(normalized[0] == VectorR3(0.0, 0.0, 1.0), "NormalizeArray");

    std::ostringstream text;
    text << u;
    check(!text.str().empty(), "operator<< found for the vector");

    if (failures == 0) {
        std::printf("global names: every check held\n");
    }
    return failures == 0 ? 0 : 1;
}
