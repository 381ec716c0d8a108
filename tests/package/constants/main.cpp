// A program whose own namespace-scope globals copy the library's constants.
// The copies are made during this program's dynamic initialisation, and its
// object comes before the library in the link, so the library's constants
// must already hold their values then: constant-initialised, not computed
// by the library's own initialisation, which runs later.

#include <linearr3.h>
#include <linearr4.h>

#include <cstdio>
#include <cstring>

namespace {

const VectorR3 zero3 = VectorR3::Zero;
const RotationMapR3 identity3 = RotationMapR3::Identity;
const Matrix4x4 identity4 = Matrix4x4::Identity;
const VectorR4 zero4 = VectorR4::Zero;

// Every double of the copy, by its bits, against the expected entries.
template <class T, int N> bool holds(const T& copy, const double (&expected)[N], const char* name)
{
    static_assert(sizeof(T) == sizeof expected, "the value is its doubles");
    if (std::memcmp(&copy, expected, sizeof expected) == 0) {
        return true;
    }
    double seen[N];
    std::memcpy(seen, &copy, sizeof seen);
    std::printf("%s copied before main:", name);
    for (double v : seen) {
        std::printf(" %g", v);
    }
    std::printf("\n");
    return false;
}

// Runs before main, after the copies above (same file, later definition).
bool checkCopies()
{
    const double zeros3[3] = {0.0, 0.0, 0.0};
    const double unit3[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    const double unit4[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                              0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    const double zeros4[4] = {0.0, 0.0, 0.0, 0.0};
    bool ok = holds(zero3, zeros3, "VectorR3::Zero");
    ok = holds(identity3, unit3, "RotationMapR3::Identity") && ok;
    ok = holds(identity4, unit4, "Matrix4x4::Identity") && ok;
    ok = holds(zero4, zeros4, "VectorR4::Zero") && ok;
    return ok;
}

const bool copiesHold = checkCopies();

} // namespace

int main()
{
    if (!copiesHold) {
        return 1;
    }
    std::printf("The four constants had their values before main\n");
    return 0;
}
