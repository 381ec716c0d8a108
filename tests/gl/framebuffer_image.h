#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

// The colour buffer read back with glReadPixels; row 0 is the bottom row.
struct FramebufferImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Reads the whole colour buffer of the current draw framebuffer.
FramebufferImage readFramebuffer(int width, int height);

// Writes the image as a binary PPM (for looking at a failure).
void writePpm(const FramebufferImage& image, const char* path);
