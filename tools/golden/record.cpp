/*
 * Builds the text of result lines and makes them readable again. The overloads for vectors,
 * matrices and maps hand their entries to putFields, which comes back to the scalar overloads,
 * where the digits are appended. Each scalar field brings its own leading space, so fields can be
 * chained without separators. The fixed widths matter later, because annotate recognises a double
 * or a float by the length of its word alone.
 */
#include "record.h"

#include "inputs.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The width pads with leading zeros, so small patterns keep their full length. The longest result
// is a space, 16 digits and the terminator, 18 bytes in all.
void putHex(std::string& s, std::uint64_t bits, int digits)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, " %0*" PRIx64, digits, bits);
    s += buf;
}

} // namespace

void putField(std::string& s, double x)
{
    putHex(s, toBits(x), 16);
}

void putField(std::string& s, float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    putHex(s, bits, 8);
}

void putField(std::string& s, bool b)
{
    s += b ? " 1" : " 0";
}

void putField(std::string& s, int n)
{
    s += ' ';
    s += std::to_string(n);
}

void putField(std::string& s, const VectorR3& v)
{
    putFields(s, v.x, v.y, v.z);
}

void putField(std::string& s, const Matrix3x3& m)
{
    putFields(s, m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
}

void putField(std::string& s, const AffineMapR3& a)
{
    putFields(s, a.m11, a.m21, a.m31, a.m12, a.m22, a.m32, a.m13, a.m23, a.m33, a.m14, a.m24,
              a.m34);
}

void putField(std::string& s, const VectorR4& v)
{
    putFields(s, v.x, v.y, v.z, v.w);
}

// The w entry comes first here, whereas VectorR4 writes it last.
void putField(std::string& s, const Quaternion& q)
{
    putFields(s, q.w, q.x, q.y, q.z);
}

void putField(std::string& s, const Matrix4x4& m)
{
    putFields(s, m.m11, m.m21, m.m31, m.m41, m.m12, m.m22, m.m32, m.m42, m.m13, m.m23, m.m33, m.m43,
              m.m14, m.m24, m.m34, m.m44);
}

// No length is written, so an empty vector adds nothing to the line.
void putField(std::string& s, const std::vector<double>& values)
{
    for (double x : values) {
        putField(s, x);
    }
}

void Record::comment(const std::string& text)
{
    lines_.push_back("# " + text);
}

// No space is added after the colon or the arrow, since both strings are expected to start with
// one, as those made by fields do.
void Record::line(const std::string& op, int index, const std::string& inputs,
                  const std::string& outputs)
{
    lines_.push_back(op + ' ' + std::to_string(index) + ':' + inputs + " ->" + outputs);
}

// Copies the line word by word and adds a value after hexadecimal words of 16 or 8 digits:
// 3ff0000000000000 becomes 3ff0000000000000(1). Other words and the spacing stay as they are.
std::string annotate(const std::string& line)
{
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') {
            ++j;
        }
        const std::string word = line.substr(i, j - i);
        out += word;
        if (word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos) {
            char buf[40];
            // 17 significant digits identify a double uniquely; for a float, 9 are enough.
            std::snprintf(buf, sizeof buf, "(%.17g)",
                          fromBits(std::strtoull(word.c_str(), nullptr, 16)));
            out += buf;
        } else if (word.size() == 8 &&
                   word.find_first_not_of("0123456789abcdef") == std::string::npos) {
            const std::uint32_t bits =
                static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 16));
            float f;
            std::memcpy(&f, &bits, sizeof f);
            char buf[40];
            std::snprintf(buf, sizeof buf, "(%.9g)", static_cast<double>(f));
            out += buf;
        }
        if (j < line.size()) {
            out += ' ';
        }
        i = j + 1;
    }
    return out;
}
