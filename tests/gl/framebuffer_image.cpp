/*
 * Reads the framebuffer as packed RGB bytes and dumps them to disk unconverted.
 */
#include "framebuffer_image.h"

#include <GL/glew.h>

#include <cstdio>

FramebufferImage readFramebuffer(int width, int height)
{
    FramebufferImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    // The default alignment of 4 would pad a 5-pixel row from 15 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

void writePpm(const FramebufferImage& image, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    // PPM stores the top row first.
    for (int y = image.height - 1; y >= 0; --y) {
        std::fwrite(&image.at(0, y), sizeof(Rgb), static_cast<size_t>(image.width), file);
    }
    std::fclose(file);
}
