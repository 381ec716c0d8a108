#pragma once

// Result lines of the golden-bits tool. A line reads
//   <operation> <case>: <input fields> -> <output fields>
// with each double as its 64-bit pattern in 16 hexadecimal digits, each float
// as 8, booleans as 0 or 1 and integers in decimal. Matrices are written entry
// by entry in column order (m11 m21 m31 m12 ...); the affine map also in
// column order of its 3x4 matrix, whatever its storage.

#include "linearr3.h"
#include "linearr4.h"
#include "quaternion.h"

#include <string>
#include <vector>

void putField(std::string& s, double x);
void putField(std::string& s, float x);
void putField(std::string& s, bool b);
void putField(std::string& s, int n);
void putField(std::string& s, const VectorR3& v);
void putField(std::string& s, const Matrix3x3& m);
void putField(std::string& s, const AffineMapR3& a);
void putField(std::string& s, const VectorR4& v);
void putField(std::string& s, const Matrix4x4& m);
void putField(std::string& s, const Quaternion& q);
void putField(std::string& s, const std::vector<double>& values);

inline void putFields(std::string&) {}

template <class First, class... Rest>
void putFields(std::string& s, const First& first, const Rest&... rest)
{
    putField(s, first);
    putFields(s, rest...);
}

// The fields of one side of a line.
template <class... T> std::string fields(const T&... values)
{
    std::string s;
    putFields(s, values...);
    return s;
}

class Record {
public:
    void comment(const std::string& text);
    void line(const std::string& op, int index, const std::string& inputs,
              const std::string& outputs);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Every double of a line followed by its decimal value, for reading by eye.
std::string annotate(const std::string& line);
