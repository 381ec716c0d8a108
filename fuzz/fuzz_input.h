#pragma once

// Turns the fuzzer's bytes into the library's values. Doubles are taken as
// raw 8-byte bit patterns, so NaNs of any sign and payload, infinities,
// subnormals and -0 all reach the operations; bytes past the end read as
// zero, so every input is complete. The shaped values (bounded, unit) are for
// the operations whose assertions only accept such inputs.

#include "linearr3.h"
#include "linearr4.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte()
    {
        if (pos_ >= size_) {
            return 0;
        }
        return data_[pos_++];
    }

    double bits()
    {
        unsigned char raw[sizeof(double)] = {};
        for (unsigned char& b : raw) {
            b = byte();
        }
        double v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

    // A finite value of magnitude at most 2^32: ordinary values pass unchanged
    // (so a seed's 0.5 stays 0.5); others keep sign and mantissa and get an
    // exponent in [-32, 31].
    double bounded()
    {
        const double raw = bits();
        if (std::isfinite(raw) && std::fabs(raw) <= 4294967296.0) {
            return raw;
        }
        std::uint64_t u;
        std::memcpy(&u, &raw, sizeof u);
        const std::uint64_t exponent = 1023 - 32 + ((u >> 52) & 0x3f);
        u = (u & 0x800fffffffffffffULL) | (exponent << 52);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }

    // Zero, or a magnitude in [2^-20, 2^20): such values pass unchanged;
    // others keep sign and mantissa and get an exponent in [-20, 19].
    double moderate()
    {
        const double raw = bits();
        const double a = std::fabs(raw);
        if (a == 0.0 || (a >= 0x1p-20 && a < 0x1p20)) {
            return raw;
        }
        std::uint64_t u;
        std::memcpy(&u, &raw, sizeof u);
        const std::uint64_t exponent = 1023 - 20 + ((u >> 52) & 0x7ff) % 40;
        u = (u & 0x800fffffffffffffULL) | (exponent << 52);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }

    VectorR3 vector3()
    {
        const double x = bits();
        const double y = bits();
        const double z = bits();
        return VectorR3(x, y, z);
    }

    VectorR3 boundedVector3()
    {
        const double x = bounded();
        const double y = bounded();
        const double z = bounded();
        return VectorR3(x, y, z);
    }

    // A vector normalised by the library, then scaled by 1 + k·1e-6 with k in
    // [-3, 3] from one byte, so that squared lengths land on both sides of
    // the 2e-6 tolerance of the rotation setters. A vector that cannot be
    // normalised (zero or too short) becomes (0, 0, 1) first.
    VectorR3 unitVector3()
    {
        VectorR3 v = boundedVector3();
        v.Normalize();
        if (!std::isfinite(v.NormSq())) {
            v.Set(0.0, 0.0, 1.0);
        }
        const int k = static_cast<int>(byte() % 7) - 3;
        v *= 1.0 + k * 1e-6;
        return v;
    }

    LinearMapR3 map3() { return entries(LinearMapR3(), &FuzzInput::bits); }
    LinearMapR3 boundedMap3() { return entries(LinearMapR3(), &FuzzInput::bounded); }
    LinearMapR3 moderateMap3() { return entries(LinearMapR3(), &FuzzInput::moderate); }
    RotationMapR3 rotationMap3() { return entries(RotationMapR3(), &FuzzInput::bits); }
    // Twelve entries in storage order: the linear part by rows, then the translation.
    AffineMapR3 affine3()
    {
        return entries(AffineMapR3(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
                       &FuzzInput::bits);
    }

    VectorR4 vector4()
    {
        const double x = bits();
        const double y = bits();
        const double z = bits();
        const double w = bits();
        return VectorR4(x, y, z, w);
    }

    VectorR4 boundedVector4()
    {
        const double x = bounded();
        const double y = bounded();
        const double z = bounded();
        const double w = bounded();
        return VectorR4(x, y, z, w);
    }

    // As unitVector3, with k·1e-5 in [-15, 15]·1e-5, around the 1e-4 tolerance
    // on norms of the four-dimensional assertions.
    VectorR4 unitVector4()
    {
        VectorR4 v = boundedVector4();
        v.Normalize();
        if (!std::isfinite(v.NormSq())) {
            v.Set(0.0, 0.0, 0.0, 1.0);
        }
        const int k = static_cast<int>(byte() % 31) - 15;
        const double s = 1.0 + k * 1e-5;
        v.Set(v.x * s, v.y * s, v.z * s, v.w * s);
        return v;
    }

    LinearMapR4 map4() { return entries(LinearMapR4(), &FuzzInput::bits); }
    LinearMapR4 moderateMap4() { return entries(LinearMapR4(), &FuzzInput::moderate); }

private:
    // Every entry of a map, in storage order: the library's maps hold their
    // doubles and nothing else.
    template <class Map> Map entries(Map m, double (FuzzInput::*next)())
    {
        static_assert(std::is_trivially_copyable<Map>::value, "entries are copied as bytes");
        static_assert(sizeof(Map) % sizeof(double) == 0, "a map is its entries");
        double values[sizeof(Map) / sizeof(double)];
        for (double& v : values) {
            v = (this->*next)();
        }
        std::memcpy(&m, values, sizeof m);
        return m;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// One fuzz case: the values it reads from the input, and a byte of flags.
using FuzzCase = void (*)(FuzzInput&, unsigned);

// The input's first byte picks the case, the second is its flags, the rest
// are its values.
template <std::size_t N>
int runFuzzCase(const FuzzCase (&cases)[N], const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const unsigned which = in.byte();
    const unsigned flags = in.byte();
    cases[which % N](in, flags);
    return 0;
}
