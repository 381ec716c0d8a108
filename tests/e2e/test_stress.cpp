#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Keys that must leave the window open: everything but Escape and X.
std::vector<unsigned long> harmlessKeys()
{
    std::vector<unsigned long> keys;
    for (unsigned long k = XK_a; k <= XK_z; ++k) {
        if (k != XK_x) {
            keys.push_back(k);
        }
    }
    for (unsigned long k = XK_0; k <= XK_9; ++k) {
        keys.push_back(k);
    }
    for (unsigned long k = XK_F1; k <= XK_F12; ++k) {
        keys.push_back(k);
    }
    const unsigned long others[] = {
        XK_space, XK_Return,  XK_Tab,     XK_BackSpace, XK_Delete,    XK_Insert,
        XK_Home,  XK_End,     XK_Page_Up, XK_Page_Down, XK_Left,      XK_Right,
        XK_Up,    XK_Down,    XK_Shift_L, XK_Shift_R,   XK_Control_L, XK_Control_R,
        XK_Alt_L, XK_Super_L, XK_minus,   XK_comma,     XK_period,    XK_slash};
    keys.insert(keys.end(), std::begin(others), std::end(others));
    return keys;
}

// Frame buffers one pixel thin, one screen long, or both at once.
const WindowSize extremeSizes[] = {{1, 1},    {1900, 1}, {1, 1190},
                                   {1920, 1}, {1, 1200}, {1920, 1200}};

struct Step {
    WindowSize size;
    // A size small enough to read back cheaply, and seen drawn before going on.
    bool checkpoint = false;
    std::vector<unsigned long> keys;
};

// Mostly ordinary sizes, some tiny ones, an extreme one every 25 steps and a
// checkpoint every 10; two keys after each resize.
std::vector<Step> plannedSteps(unsigned seed, int count)
{
    std::mt19937 random(seed);
    const std::vector<unsigned long> keys = harmlessKeys();
    std::uniform_int_distribution<std::size_t> key(0, keys.size() - 1);
    std::uniform_int_distribution<int> tiny(1, 64), width(65, 1920), height(65, 1200),
        checkpointSide(240, 640), percent(0, 99);
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step step;
        if (i % 25 == 3) {
            step.size = extremeSizes[(i / 25) % std::size(extremeSizes)];
        } else if (i % 10 == 9) {
            step.checkpoint = true;
            step.size = {checkpointSide(random), checkpointSide(random)};
        } else if (percent(random) < 15) {
            step.size = {tiny(random), tiny(random)};
        } else {
            step.size = {width(random), height(random)};
        }
        step.keys = {keys[key(random)], keys[key(random)]};
        steps.push_back(step);
    }
    return steps;
}

// Long enough for the program to be past the event and the frame it drew,
// short enough that 500 resizes take seconds.
constexpr std::chrono::milliseconds quietTime{5};

#if defined(__SANITIZE_ADDRESS__)
// The program is built with the tests: with the address sanitizer its freed
// blocks wait in quarantine, so its resident size only grows.
constexpr bool residentSizeTellsLeaks = false;
#else
constexpr bool residentSizeTellsLeaks = true;
#endif

::testing::AssertionResult runSteps(DemoSession& session, const std::vector<Step>& steps,
                                    int* keysPressed)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        session.x.resize(session.window, step.size.width, step.size.height);
        // Without it the program would take many resizes in one wake-up and
        // draw only at the last size.
        ::testing::AssertionResult ok = session.waitUntilQuiet(quietTime);
        for (unsigned long key : step.keys) {
            session.x.typeChord({key});
            ++*keysPressed;
        }
        if (ok && step.checkpoint) {
            ok = session.waitForScene(step.size.width, step.size.height);
        }
        if (ok && !session.demo.isRunning()) {
            ok = ::testing::AssertionFailure()
                 << "the program ended, with " << *session.demo.waitForExit({});
        }
        if (!ok) {
            return ::testing::AssertionFailure()
                   << "step " << i << " (" << step.size << "): " << ok.message();
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showAt(DemoSession& session, WindowSize size)
{
    session.x.resize(session.window, size.width, size.height);
    ::testing::AssertionResult ok = session.waitForScene(size.width, size.height);
    return ok ? session.waitUntilQuiet(std::chrono::milliseconds(200)) : ok;
}

} // namespace

TEST(Stress, SurvivesResizeAndKeyBurst)
{
    constexpr int burstLength = 500;
    constexpr unsigned warmUpSeed = 1;
    constexpr unsigned burstSeed = 2;
    // Growth seen over repeated runs: 0 to 80 KiB. One 800x600 frame buffer
    // kept is 1875 KiB.
    constexpr long growthBoundKib = 1024;
    const WindowSize rest{800, 600};

    // A fixed threshold turns off malloc's moving one, under which freed frame
    // buffers of one size stay resident as heap for the next: without it the
    // resident size wandered by up to 5 MiB either way between runs.
    DemoSession session({"GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072"});
    ASSERT_TRUE(session.waitForScene(800, 600));
    ASSERT_TRUE(session.focusWindow());

    // The driver keeps caches sized by the largest frame buffer so far; fill
    // them first, with every extreme size once.
    int keysPressed = 0;
    const int warmUpLength = 25 * static_cast<int>(std::size(extremeSizes));
    ASSERT_TRUE(runSteps(session, plannedSteps(warmUpSeed, warmUpLength), &keysPressed))
        << "warm-up";
    ASSERT_TRUE(showAt(session, rest));
    const long before = session.demo.residentKibibytes();

    keysPressed = 0;
    const std::vector<Step> burst = plannedSteps(burstSeed, burstLength);
    const long long busyBefore = session.demo.mainThreadRunNanoseconds();
    ASSERT_TRUE(runSteps(session, burst, &keysPressed)) << "burst";
    const long long busy = session.demo.mainThreadRunNanoseconds() - busyBefore;
    ASSERT_TRUE(showAt(session, rest)) << "after the burst";
    const long after = session.demo.residentKibibytes();

    std::cout << burst.size() << " resizes and " << keysPressed
              << " keys, the program's main thread " << busy / 1000000
              << " ms busy; resident memory before " << before << " KiB, after " << after
              << " KiB\n";
    RecordProperty("rss_before_kib", std::to_string(before));
    RecordProperty("rss_after_kib", std::to_string(after));
    if (residentSizeTellsLeaks) {
        EXPECT_LE(after - before, growthBoundKib) << "KiB gained over the burst";
    }

    session.x.typeChord({XK_Escape});
    EXPECT_TRUE(exitsCleanly(session.demo, exitTimeout)) << "after Escape";
}
