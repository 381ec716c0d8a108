// The 4x4 part of the consumer, through the prefixed include path.

#include <varnolo/linearr4.h>

#include <cstdio>

namespace {

double runtime(double v)
{
    volatile double held = v;
    return held;
}

void printEntries(const char* name, const Matrix4x4& m)
{
    // The entries are sixteen doubles in column order starting at m11.
    const double* entries = &m.m11;
    std::printf("%s", name);
    for (int k = 0; k < 16; ++k) {
        std::printf(" %a", entries[k]);
    }
    std::printf("\n");
}

void printFloats(const char* name, const Matrix4x4& m)
{
    float out[16];
    m.CopyToFloats(out);
    std::printf("%s", name);
    for (float f : out) {
        std::printf(" %a", static_cast<double>(f));
    }
    std::printf("\n");
}

} // namespace

void printFourDimensionalResults()
{
    LinearMapR4 projection;
    projection.SetOrthographic(runtime(-5.0), runtime(-2.0), runtime(0.0), runtime(9.0),
                               runtime(1.0), runtime(3.0));
    printEntries("orthographic", projection);
    printFloats("orthographic_floats", projection);

    printEntries("identity", LinearMapR4(Matrix4x4::Identity));
    // Overwrites the whole projection it chains from.
    projection.SetOrthographic(0.0, 9.0, 0.0, 9.0, -1.0, 1.0).SetTranslation(1.0, 2.0, 3.0);
    printFloats("translation_floats", projection);
}
