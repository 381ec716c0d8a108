// Draws real frames in the hidden window and checks the pixels read back.

#include "draw_frame.h"
#include "framebuffer_image.h"
#include "gl_context.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct ShapeCopy {
    const char* name;
    double originX, originY; // lower-left corner in world units
    double r, g, b;
};

const ShapeCopy copies[4] = {
    {"strips", 1, 1, 1.0, 0.4, 0.4},
    {"elements", 5, 1, 1.0, 1.0, 0.4},
    {"multi-draw", 1, 5, 0.6, 0.6, 1.0},
    {"restart", 5, 5, 0.4, 1.0, 0.4},
};

// A line of the wireframe in world units, and the copy it belongs to.
struct Segment {
    double x0, y0, x1, y1;
    int copy;
};

// Nine unit squares per copy: four sides each and the lower-left to
// upper-right diagonal, nothing else.
std::vector<Segment> expectedWireframe()
{
    std::vector<Segment> segments;
    for (int c = 0; c < 4; ++c) {
        const double ox = copies[c].originX, oy = copies[c].originY;
        for (int k = 0; k <= 3; ++k) {
            segments.push_back({ox, oy + k, ox + 3, oy + k, c});
            segments.push_back({ox + k, oy, ox + k, oy + 3, c});
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                segments.push_back({ox + i, oy + j, ox + i + 1, oy + j + 1, c});
            }
        }
    }
    return segments;
}

// The world rectangle a window of this size must show.
struct View {
    int width, height;
    double left, right, bottom, top;

    double windowX(double x) const { return (x - left) / (right - left) * width; }
    double windowY(double y) const { return (y - bottom) / (top - bottom) * height; }
};

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

int brightest(const Rgb& p)
{
    return std::max({p.r, p.g, p.b});
}

// Same hue: the channels divided by the largest agree.
bool hasHueOf(const Rgb& p, const ShapeCopy& copy)
{
    const double m = brightest(p);
    if (m == 0) {
        return false;
    }
    const double expectedMax = std::max({copy.r, copy.g, copy.b});
    return std::fabs(p.r / m - copy.r / expectedMax) < 0.1 &&
           std::fabs(p.g / m - copy.g / expectedMax) < 0.1 &&
           std::fabs(p.b / m - copy.b / expectedMax) < 0.1;
}

class SceneRendering : public testing::TestWithParam<View> {
protected:
    void TearDown() override { resizeTestWindow(800, 600); }
};

TEST_P(SceneRendering, ShowsFourWireframeCopiesInTheirColoursAndPlaces)
{
    const View view = GetParam();
    ASSERT_TRUE(resizeTestWindow(view.width, view.height));
    drawFrame();
    const FramebufferImage image = readFramebuffer(view.width, view.height);
    const std::vector<Segment> segments = expectedWireframe();

    // Every line of every copy is drawn, in its copy's colour.
    int missing = 0;
    for (const Segment& s : segments) {
        for (int step = 1; step < 10; ++step) {
            const double t = step / 10.0;
            const int px = static_cast<int>(view.windowX(s.x0 + t * (s.x1 - s.x0)));
            const int py = static_cast<int>(view.windowY(s.y0 + t * (s.y1 - s.y0)));
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    if (image.inside(px + dx, py + dy)) {
                        const Rgb& p = image.at(px + dx, py + dy);
                        found = brightest(p) >= 200 && hasHueOf(p, copies[s.copy]);
                    }
                }
            }
            if (!found) {
                ++missing;
                ADD_FAILURE() << copies[s.copy].name << ": no line near world ("
                              << s.x0 + t * (s.x1 - s.x0) << ", " << s.y0 + t * (s.y1 - s.y0)
                              << "), pixel (" << px << ", " << py << ")";
            }
        }
        if (missing > 10) {
            break;
        }
    }

    // Nothing else is lit: every lit pixel lies on a line of the expected
    // wireframe (so no other diagonal, no stray strip joining rows), in that
    // line's colour; everything else is black.
    int stray = 0;
    for (int y = 0; y < image.height && stray <= 10; ++y) {
        for (int x = 0; x < image.width && stray <= 10; ++x) {
            const Rgb& p = image.at(x, y);
            if (brightest(p) == 0) {
                continue;
            }
            double nearest = 1e9;
            int nearestCopy = -1;
            for (const Segment& s : segments) {
                const double d =
                    distanceToSegment(x + 0.5, y + 0.5, view.windowX(s.x0), view.windowY(s.y0),
                                      view.windowX(s.x1), view.windowY(s.y1));
                if (d < nearest) {
                    nearest = d;
                    nearestCopy = s.copy;
                }
            }
            const bool onLine = nearest <= 2.0;
            const bool rightColour = brightest(p) < 100 || hasHueOf(p, copies[nearestCopy]);
            if (!onLine || !rightColour) {
                ++stray;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") = (" << int(p.r) << ", "
                              << int(p.g) << ", " << int(p.b) << ") is " << nearest
                              << " px from the nearest line, of the " << copies[nearestCopy].name
                              << " copy";
            }
        }
    }
    if (HasFailure()) {
        const std::string path =
            "scene-" + std::to_string(view.width) + "x" + std::to_string(view.height) + ".ppm";
        writePpm(image, path.c_str());
    }
}

// The square (0,0)-(9,9) in view, centred, the extra room on the longer side.
INSTANTIATE_TEST_SUITE_P(
    WindowShapes, SceneRendering,
    testing::Values(View{800, 600, -1.5, 10.5, 0, 9}, View{600, 800, 0, 9, -1.5, 10.5},
                    View{1920, 1080, -3.5, 12.5, 0, 9}, View{700, 700, 0, 9, 0, 9}),
    [](const testing::TestParamInfo<View>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

} // namespace
