// The letterboxed projection set by the framebuffer-size callback.

#include "draw_frame.h"
#include "gl_context.h"
#include "resize.h"
#include "same_bits.h"
#include "scene_geometry.h"
#include "shader_program.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool sameBits(const Matrix4x4& a, const Matrix4x4& b)
{
    double x[16];
    double y[16];
    static_assert(sizeof x == sizeof(Matrix4x4), "a map is its sixteen entries");
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return std::equal(x, x + 16, y, [](double u, double v) { return ::sameBits(u, v); });
}

LinearMapR4 orthographic(double left, double right, double bottom, double top)
{
    LinearMapR4 m;
    m.SetOrthographic(left, right, bottom, top, -1.0, 1.0);
    return m;
}

struct Viewport {
    GLint x, y, width, height;
};

Viewport currentViewport()
{
    Viewport v{};
    glGetIntegerv(GL_VIEWPORT, &v.x);
    return v;
}

struct ProjectionCase {
    int width, height;
    double left, right, bottom, top;
};

class ProjectionOnResize : public testing::TestWithParam<ProjectionCase> {
protected:
    // Start from another size, so that GLFW has a change to report.
    void SetUp() override { ASSERT_TRUE(resizeTestWindow(300, 200)); }
    void TearDown() override { resizeTestWindow(800, 600); }
};

// Through GLFW: a resized window reports its framebuffer size to the callback,
// which sets the viewport, builds the projection and uploads it.
TEST_P(ProjectionOnResize, KeepsTheWorldSquareCentredAndUndistorted)
{
    const ProjectionCase c = GetParam();
    ASSERT_TRUE(resizeTestWindow(c.width, c.height));

    const Viewport v = currentViewport();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);

    EXPECT_TRUE(sameBits(projectionMap, orthographic(c.left, c.right, c.bottom, c.top)));

    float expected[16];
    projectionMap.CopyToFloats(expected);
    EXPECT_EQ(std::memcmp(matrixFloats, expected, sizeof expected), 0);
    float uploaded[16];
    glGetUniformfv(shaderProgram, projMatrixLoc, uploaded);
    EXPECT_EQ(std::memcmp(uploaded, expected, sizeof expected), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ProjectionOnResize,
                         testing::Values(ProjectionCase{800, 600, -1.5, 10.5, 0, 9},
                                         ProjectionCase{600, 800, 0, 9, -1.5, 10.5},
                                         ProjectionCase{1920, 1080, -3.5, 12.5, 0, 9},
                                         ProjectionCase{512, 512, 0, 9, 0, 9}),
                         [](const testing::TestParamInfo<ProjectionCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// An X window cannot be made 0 by 0, so the zero-size rules are exercised by
// calling the callback as GLFW would for a minimised window.
class ProjectionOfZeroSize : public testing::Test {
protected:
    void TearDown() override { onFramebufferSize(testWindow(), 800, 600); }
};

TEST_F(ProjectionOfZeroSize, ZeroByZeroSetsAnEmptyViewportAndTheSquareProjection)
{
    testing::internal::CaptureStdout();
    onFramebufferSize(testWindow(), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const Viewport v = currentViewport();
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 0);
    EXPECT_TRUE(sameBits(projectionMap, orthographic(0, 9, 0, 9)));
}

TEST_F(ProjectionOfZeroSize, ZeroWidthCountsAsOnePixelForTheProjectionOnly)
{
    onFramebufferSize(testWindow(), 1, 600);
    const LinearMapR4 widthOne = projectionMap;

    onFramebufferSize(testWindow(), 0, 600);
    const Viewport v = currentViewport();
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 600);
    EXPECT_TRUE(sameBits(projectionMap, widthOne));
    EXPECT_EQ(projectionMap.m11, 2.0 / 9.0); // x still spans 0 to 9
}

} // namespace
