/*
 * Checks a healthy run: one viewable window, titled and sized as expected, and nothing printed
 * beyond the startup report before Escape ends the program with status 0.
 */
#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

TEST(HealthyRun, ReportOnlyAndExitZero)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));
    ASSERT_TRUE(session.focusWindow());
    session.x.typeChord({XK_Escape});

    const std::optional<ExitStatus> status = session.demo.waitForExit(exitTimeout);
    ASSERT_TRUE(status) << "still running after Escape";
    EXPECT_EQ(*status, ExitStatus::exitedWith(0));
    std::string rest;
    // rest receives what follows the report, so one extra line, such as an OpenGL error, fails the
    // next check.
    EXPECT_TRUE(startsWithStartupReport(session.demo.standardOutput(), &rest));
    EXPECT_EQ(rest, "");
    EXPECT_EQ(session.demo.standardError(), "");
}

TEST(StartupWindow, OnlyVarnoloWindowAt800By600)
{
    DemoSession session;
    ASSERT_TRUE(session.x.waitUntilViewable(session.window, windowTimeout));

    EXPECT_EQ(session.x.viewableTopLevelWindows(), std::vector<Window>{session.window});
    EXPECT_EQ(session.x.wmName(session.window), "Varnolo");
    // The title lives in two properties, and a window manager may read either one.
    EXPECT_EQ(session.x.netWmName(session.window), "Varnolo");
    const std::optional<WindowSize> size = session.x.size(session.window);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 800);
    EXPECT_EQ(size->height, 600);
    EXPECT_TRUE(session.waitForScene(800, 600));
}
