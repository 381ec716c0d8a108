// The text forms of VectorR3, the 3x3 maps, AffineMapR3 and VectorR4, with
// arbitrary entries and the stream's precision and format flags as fuzzed.
// The separators are exactly the documented ones, each entry is what the
// stream itself writes for that double, and the stream's settings are left
// as they were. With 17 significant digits (default or scientific notation)
// or in hexadecimal, every entry reads back with strtod to the same bits;
// a NaN prints as "nan" with its sign (its payload is not printed) and
// reads back as a NaN of the same sign.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "linearr3.h"
#include "linearr4.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ios>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct Format {
    std::ios_base::fmtflags flags;
    std::streamsize precision;
    bool readsBack;
};

Format formatFrom(unsigned flags)
{
    std::ios_base::fmtflags extra{};
    if ((flags & 4) != 0) {
        extra |= std::ios_base::showpos;
    }
    if ((flags & 8) != 0) {
        extra |= std::ios_base::uppercase;
    }
    switch (flags & 3) {
    case 0:
        return {extra, 17, true};
    case 1:
        return {extra | std::ios_base::scientific, 16, true};
    case 2:
        return {extra | std::ios_base::fixed | std::ios_base::scientific, 17, true};
    default:
        return {extra, 6, false};
    }
}

void apply(std::ostream& os, const Format& format)
{
    os.flags(format.flags);
    os.precision(format.precision);
}

std::string alone(double v, const Format& format)
{
    std::ostringstream os;
    apply(os, format);
    os << v;
    return os.str();
}

void requireReadsBack(const std::string& token, double v)
{
    char* end = nullptr;
    const double back = std::strtod(token.c_str(), &end);
    require(end == token.c_str() + token.size(), "an entry's text is one number");
    if (std::isnan(v)) {
        require(std::isnan(back) && std::signbit(back) == std::signbit(v),
                "a NaN reads back with its sign");
        return;
    }
    requireSameBits(back, v, "an entry reads back to the same bits");
}

// text must be literals[0], values[0], literals[1], ..., values[n-1],
// literals[n], and nothing else.
template <std::size_t N>
void requireLayout(const std::string& text, const char* const (&literals)[N + 1],
                   const double (&values)[N], const Format& format)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i <= N; ++i) {
        const std::string literal = literals[i];
        require(text.compare(pos, literal.size(), literal) == 0, "a separator of the text form");
        pos += literal.size();
        if (i == N) {
            break;
        }
        const std::string next = literals[i + 1];
        const std::size_t end = text.find(next.front(), pos);
        require(end != std::string::npos, "an entry of the text form is followed by a separator");
        const std::string token = text.substr(pos, end - pos);
        require(token == alone(values[i], format), "an entry printed as the stream prints it");
        if (format.readsBack) {
            requireReadsBack(token, values[i]);
        }
        pos = end;
    }
    require(pos == text.size(), "nothing follows the text form");
}

template <class T> std::string print(const T& value, const Format& format)
{
    std::ostringstream os;
    apply(os, format);
    os << value;
    require(os.flags() == format.flags && os.precision() == format.precision,
            "the text form leaves the stream's settings alone");
    return os.str();
}

void vector3(FuzzInput& in, const Format& format)
{
    const VectorR3 v = in.vector3();
    const char* const literals[] = {"<", ",", ",", ">"};
    const double values[] = {v.x, v.y, v.z};
    requireLayout<3>(print(v, format), literals, values, format);
}

void requireMapLayout(const Matrix3x3& M, const std::string& text, const Format& format)
{
    const char* const literals[] = {" <", ", ",    ", ", ">\n <", ", ",
                                    ", ", ">\n <", ", ", ", ",    ">\n"};
    const double values[] = {M.m11, M.m12, M.m13, M.m21, M.m22, M.m23, M.m31, M.m32, M.m33};
    requireLayout<9>(text, literals, values, format);
}

void map3(FuzzInput& in, const Format& format)
{
    const LinearMapR3 M = in.map3();
    requireMapLayout(M, print(M, format), format);
    const RotationMapR3 R = in.rotationMap3();
    requireMapLayout(R, print(R, format), format);
}

void affine3(FuzzInput& in, const Format& format)
{
    const AffineMapR3 A = in.affine3();
    const char* const literals[] = {" <", ", ",    ", ", "; ", ">\n <", ", ", ", ",
                                    "; ", ">\n <", ", ", ", ", "; ",    ">\n"};
    const double values[] = {A.m11, A.m12, A.m13, A.m14, A.m21, A.m22,
                             A.m23, A.m24, A.m31, A.m32, A.m33, A.m34};
    requireLayout<12>(print(A, format), literals, values, format);
}

void vector4(FuzzInput& in, const Format& format)
{
    const VectorR4 v = in.vector4();
    const char* const literals[] = {"<", ",", ",", ",", ">"};
    const double values[] = {v.x, v.y, v.z, v.w};
    requireLayout<4>(print(v, format), literals, values, format);
}

using Case = void (*)(FuzzInput&, const Format&);
const Case cases[] = {vector3, map3, affine3, vector4};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const unsigned which = in.byte();
    const unsigned flags = in.byte();
    cases[which % std::size(cases)](in, formatFrom(flags));
    return 0;
}
