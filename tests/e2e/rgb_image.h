#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    int brightest() const;
};

bool operator==(const Rgb& a, const Rgb& b);
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// Pixels in rows from the top, as X stores them.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
