/*
 * Checks that the scene is drawn whole and undistorted after a resize, for single sizes and for
 * several resizes in one run. Each test sees the 800x600 start scene first, so that a later match
 * comes from the resize, and ends with Escape.
 */
#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string sizeName(const ::testing::TestParamInfo<WindowSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

void expectCleanExitOnEscape(DemoSession& session)
{
    // A failed ASSERT returns from this helper only; the calling test goes on but is marked as
    // failed.
    ASSERT_TRUE(session.focusWindow());
    session.x.typeChord({XK_Escape});
    // A resize that raised OpenGL errors would have printed them.
    EXPECT_TRUE(exitsCleanly(session.demo, exitTimeout)) << "after Escape";
}

} // namespace

class Resize : public ::testing::TestWithParam<WindowSize> {};

TEST_P(Resize, SquareUndistorted)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    session.x.resize(session.window, GetParam().width, GetParam().height);
    // EXPECT lets the exit check below run even when the scene is wrong.
    EXPECT_TRUE(session.waitForScene(GetParam().width, GetParam().height));
    expectCleanExitOnEscape(session);
}

// Wider than tall, taller than wide, square, and a full-width screen.
INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(WindowSize{1000, 500}, WindowSize{500, 900},
                                           WindowSize{700, 700}, WindowSize{1920, 1080}),
                         sizeName);

TEST(ResizeSequence, EachResizeReplacesTheProjection)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    // Coming back to 800x600 last shows that nothing of the 500x900 projection remains.
    for (const WindowSize size :
         {WindowSize{1000, 500}, WindowSize{500, 900}, WindowSize{800, 600}}) {
        session.x.resize(session.window, size.width, size.height);
        ASSERT_TRUE(session.waitForScene(size.width, size.height));
    }
    expectCleanExitOnEscape(session);
}
