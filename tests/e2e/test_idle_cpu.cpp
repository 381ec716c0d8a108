#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

TEST(Idle, UsesNoProcessorTimeWhileNoEventsArrive)
{
    DemoSession session;
    ASSERT_TRUE(session.waitForScene(800, 600));

    // A loop that polls instead of waiting costs whole cores here: hundreds of ticks in 2 s.
    const long before = session.demo.cpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = session.demo.cpuTicks();

    ASSERT_TRUE(session.demo.isRunning());
    EXPECT_LE(after - before, 5) << "clock ticks of " << sysconf(_SC_CLK_TCK) << " per second";

    ASSERT_TRUE(session.focusWindow());
    session.x.typeChord({XK_Escape});
    const std::optional<ExitStatus> status = session.demo.waitForExit(exitTimeout);
    ASSERT_TRUE(status) << "still running after Escape";
    EXPECT_EQ(*status, ExitStatus::exitedWith(0));
}
