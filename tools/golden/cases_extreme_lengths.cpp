// Operations on vectors so short or so long that their squared lengths, or
// products of them, leave the range of normal doubles. Every input is a
// seeded ordinary vector scaled by a power of two (exact), so the lines also
// show whether the result keeps the bits of the ordinary-length copy.

#include "cases.h"

#include "case_inputs.h"
#include "inputs.h"
#include "linear_batch.h"

#include <cmath>

namespace {

VectorR3 scaled(const VectorR3& v, int e)
{
    return VectorR3(std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e));
}

// Components of magnitude in [1/8, 8): scaled by 2^-1000 to 2^1000 they stay
// normal and finite.
VectorR3 ordinaryVector(Inputs& in)
{
    const double x = in.ordinary();
    const double y = in.ordinary();
    const double z = in.ordinary();
    return VectorR3(x, y, z);
}

// Exponents at the ends of the range where RotateToMapAnyLength takes vectors
// of length about 1·2^e as given (squared lengths 2^-78 to 2^500), beyond
// them, and at the ends of the doubles.
const int kRotateToExponents[] = {-1074, -1060, -1000, -600, -140, -70, -41, -40,
                                  -39,   -38,   0,     249,  250,  251, 600, 1000};
const int kExponentCount = sizeof kRotateToExponents / sizeof kRotateToExponents[0];

void addRotateToCases(Record& out)
{
    // Perpendicular along the axes: the quarter turn about z at every pair.
    forCases("RotateToMapAnyLength perpendicular scales", kExponentCount * kExponentCount,
             [&](Inputs&, int i) {
                 const VectorR3 from(std::ldexp(1.0, kRotateToExponents[i / kExponentCount]), 0, 0);
                 const VectorR3 to(0, std::ldexp(1.0, kRotateToExponents[i % kExponentCount]), 0);
                 out.line("RotateToMapAnyLength(scaled)", i, fields(from, to),
                          fields(RotateToMapAnyLength(from, to)));
             });
    // General directions at random scales, some at the range's ends.
    forCases("RotateToMapAnyLength general scales", 60, [&](Inputs& in, int i) {
        const VectorR3 a = ordinaryVector(in);
        const VectorR3 b = ordinaryVector(in);
        const int ea = in.coin() ? kRotateToExponents[in.below(kExponentCount - 2) + 2]
                                 : static_cast<int>(in.below(2001)) - 1000;
        const int eb = in.coin() ? kRotateToExponents[in.below(kExponentCount - 2) + 2]
                                 : static_cast<int>(in.below(2001)) - 1000;
        const VectorR3 from = scaled(a, ea);
        const VectorR3 to = scaled(b, eb);
        out.line("RotateToMapAnyLength(general scaled)", i, fields(from, to),
                 fields(RotateToMapAnyLength(from, to)));
    });
    // Nearly parallel and nearly opposite: a cross product at the thresholds
    // of the scaled copies, 2^-54 of their lengths' product for two tiny
    // vectors, 1e-40 of the plain one for a tiny and a long vector; and
    // exactly parallel long vectors, whose cross product is zero.
    const double s = std::ldexp(1.0, -54);
    const double sBelow = std::nextafter(s, 0.0);
    const double y = std::ldexp(1.0e-40, 45);
    const double yBelow = std::nextafter(y, 0.0);
    const VectorR3 pairs[][2] = {
        {scaled(VectorR3(1, 0, 0), -100), scaled(VectorR3(1, s, 0), -100)},
        {scaled(VectorR3(1, 0, 0), -100), scaled(VectorR3(1, sBelow, 0), -100)},
        {scaled(VectorR3(1, 0, 0), -100), scaled(VectorR3(-1, s, 0), -100)},
        {scaled(VectorR3(1, 0, 0), -100), scaled(VectorR3(-1, sBelow, 0), -100)},
        {scaled(VectorR3(1, 0, 0), -45), VectorR3(std::ldexp(1.0, 10), y, 0)},
        {scaled(VectorR3(1, 0, 0), -45), VectorR3(std::ldexp(1.0, 10), yBelow, 0)},
        {scaled(VectorR3(1, 0, 0), -45), VectorR3(-std::ldexp(1.0, 10), yBelow, 0)},
        {scaled(VectorR3(1, 2, 3), 1000), scaled(VectorR3(2, 4, 6), 1000)},
        {scaled(VectorR3(1, 2, 3), 1000), scaled(VectorR3(-2, -4, -6), 1000)},
        {scaled(VectorR3(1, 2, 3), -1000), scaled(VectorR3(2, 4, 6), 1000)},
    };
    int i = 0;
    for (const auto& p : pairs) {
        out.line("RotateToMapAnyLength(threshold scaled)", i++, fields(p[0], p[1]),
                 fields(RotateToMapAnyLength(p[0], p[1])));
    }
}

// Exponents where squared lengths of ordinary vectors underflow to
// subnormals or zero or overflow, and the ends of the doubles.
const int kNormalizeExponents[] = {-1074, -1060, -1000, -540, -520, -511, -510, 0,
                                   509,   510,   511,   512,  520,  600,  1000, 1020};
const int kNormalizeCount = sizeof kNormalizeExponents / sizeof kNormalizeExponents[0];

void addNormalizeCases(Record& out)
{
    forCases("Normalize extreme lengths", 2 * kNormalizeCount, [&](Inputs& in, int i) {
        const VectorR3 v = scaled(ordinaryVector(in), kNormalizeExponents[i % kNormalizeCount]);
        VectorR3 u = v;
        u.Normalize();
        out.line("VectorR3::Normalize(scaled)", i, fields(v), fields(u));
    });
    forCases("VectorR4 Normalize extreme lengths", 2 * kNormalizeCount, [&](Inputs& in, int i) {
        const int e = kNormalizeExponents[i % kNormalizeCount];
        const double x = std::ldexp(in.ordinary(), e);
        const double y = std::ldexp(in.ordinary(), e);
        const double z = std::ldexp(in.ordinary(), e);
        const double w = std::ldexp(in.ordinary(), e);
        const VectorR4 v(x, y, z, w);
        VectorR4 u = v;
        u.Normalize();
        out.line("VectorR4::Normalize(scaled)", i, fields(v), fields(u));
    });
    forCases("Quaternion Normalize extreme lengths", 2 * kNormalizeCount, [&](Inputs& in, int i) {
        const int e = kNormalizeExponents[i % kNormalizeCount];
        const double w = std::ldexp(in.ordinary(), e);
        const double x = std::ldexp(in.ordinary(), e);
        const double y = std::ldexp(in.ordinary(), e);
        const double z = std::ldexp(in.ordinary(), e);
        const Quaternion q(w, x, y, z);
        Quaternion u = q;
        u.Normalize();
        out.line("Quaternion::Normalize(scaled)", i, fields(q), fields(u));
    });
    // Arrays of ordinary vectors with one or two at extreme lengths, in
    // every position of an eight-element block and of the remainder.
    forCases("NormalizeArray extreme lengths", 19, [&](Inputs& in, int i) {
        VectorR3 v[19];
        for (VectorR3& w : v) {
            w = ordinaryVector(in);
        }
        v[i] = scaled(v[i], kNormalizeExponents[in.below(kNormalizeCount)]);
        v[(i + 7) % 19] = scaled(v[(i + 7) % 19], kNormalizeExponents[in.below(kNormalizeCount)]);
        VectorR3 u[19];
        NormalizeArray(v, u, 19);
        for (int k = 0; k < 19; ++k) {
            out.line("NormalizeArray(scaled)", 19 * i + k, fields(v[k]), fields(u[k]));
        }
    });
}

} // namespace

void addExtremeLengthCases(Record& out)
{
    addRotateToCases(out);
    addNormalizeCases(out);
}
