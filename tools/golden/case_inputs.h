#pragma once

// What the case files draw their operands with: the loop that gives every
// case of an operation the stream of inputs named for it, vectors and maps
// drawn component by component, and the copies through memory that keep a
// product formed here out of the library's inline sums.

#include "inputs.h"
#include "linearr3.h"
#include "linearr4.h"
#include "quaternion.h"

#include <cstddef>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>

// Runs fn for cases 0 to count - 1 on the one stream named seedName; fn gets
// the stream and the case number.
void forCases(const char* seedName, int count, const std::function<void(Inputs&, int)>& fn);

// The components in order, x first, each drawn by a statement of its own: the
// order in which function arguments are evaluated is unspecified (g++ and
// clang++ differ).
VectorR3 vectorR3Of(Inputs& in, double (Inputs::*draw)());
VectorR4 vectorR4Of(Inputs& in, double (Inputs::*draw)());
// Likewise in the order w, x, y, z.
Quaternion quaternionOf(Inputs& in, double (Inputs::*draw)());

// A product formed here must not meet a sum inside an inline library
// operation, where a compiler contracting a*b+c would fuse the two: every
// vector the tool scales goes through memory the optimiser cannot see into.
VectorR3 launder(const VectorR3& v);
VectorR4 launder(const VectorR4& v);

template <class Vector> Vector scaledBy(double s, const Vector& v)
{
    return launder(s * v);
}

// A map's entries in storage order (m11 m21 m31 m12 ...), each drawn in turn.
template <class Map> Map entriesOf(Inputs& in, double (Inputs::*draw)())
{
    Map m;
    double* e = &m.m11;
    for (std::size_t k = 0; k < sizeof m / sizeof *e; ++k) {
        e[k] = (in.*draw)();
    }
    return m;
}

// Every entry of m times 1 + d, d of magnitude in [2^-40, 2^(highExp+1)) and
// random sign, entry by entry in storage order.
template <class Map> Map perturbed(Map m, Inputs& in, int highExp)
{
    double* e = &m.m11;
    for (std::size_t k = 0; k < sizeof m / sizeof *e; ++k) {
        const double factor = 1.0 + in.scaled(-40, highExp);
        e[k] = opaque(e[k] * factor);
    }
    return m;
}

// The eye, centre and up of a look-at case, drawn in that order (ordinary
// values); case i % 10 = 1, 3, 5, 7 and 9 then has no view direction, no up,
// an up along the view direction, the y axis as up, and a centre of any
// value (drawn last).
struct LookAt {
    VectorR3 eye, center, up;
};
LookAt lookAtOf(Inputs& in, int i);

// " \"text\"", each newline of text written as \n: a text form as one field.
std::string quoted(const std::string& text);

// The text form operator<< writes at 17 digits, as one quoted field.
template <class T> std::string textForm(const T& value)
{
    std::ostringstream os;
    os << std::setprecision(17) << value;
    return quoted(os.str());
}
