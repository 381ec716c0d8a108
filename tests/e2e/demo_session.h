#pragma once

#include "demo_process.h"
#include "scene_layout.h"
#include "x_window.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Waits are generous for a loaded two-core machine; they end as soon as the
// awaited thing happens.
constexpr std::chrono::milliseconds windowTimeout{30000};
constexpr std::chrono::milliseconds exitTimeout{15000};

// The program running on its own X server, with its window found. Members are
// destroyed in reverse order: the program is killed first, then the
// connection closed, then the server stopped.
class DemoSession {
public:
    explicit DemoSession(const std::vector<std::string>& extraEnvironment = {});

    // commandPrefix runs the program under another one (see DemoProcess);
    // waitTimeout replaces windowTimeout for this session's waits.
    DemoSession(const std::vector<std::string>& extraEnvironment,
                const std::vector<std::string>& commandPrefix,
                std::chrono::milliseconds waitTimeout);

    // Polls the window until it shows the fitted scene at the given size.
    ::testing::AssertionResult waitForScene(int width, int height);

    // Waits until the program's main thread has been off the processor for
    // the given time: it has handled what was sent and is waiting for events.
    ::testing::AssertionResult waitUntilQuiet(std::chrono::milliseconds quiet);

    // Focuses the window (keyboard events go nowhere without a window manager otherwise).
    ::testing::AssertionResult focusWindow();

    const std::chrono::milliseconds timeout;
    XvfbServer server;
    XConnection x;
    DemoProcess demo;
    Window window;
};

// Whether text opens with the six lines of the start-up report, matched by
// shape since the driver's texts vary; *rest receives what follows them.
::testing::AssertionResult startsWithStartupReport(const std::string& text, std::string* rest);

// Whether the program ends within the timeout with status 0, having printed
// the start-up report and nothing else (so no OpenGL error line either), and
// nothing on standard error. A failure lists every way it fell short.
::testing::AssertionResult exitsCleanly(DemoProcess& demo, std::chrono::milliseconds timeout);
