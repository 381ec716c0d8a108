/*
 * Compares and prints colours by their exact channel values, and takes the largest channel as
 * brightness.
 */
#include "rgb_image.h"

#include <algorithm>

int Rgb::brightest() const
{
    return std::max({r, g, b});
}

bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
