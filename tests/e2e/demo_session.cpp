/*
 * Starts the program on its own X server, then polls it from outside until it reaches an awaited
 * state or a deadline passes. The constructor brings up server, connection, program and window in
 * that order, and the waiting methods work on those members. waitForScene and waitUntilQuiet share
 * one loop: look, give up if the program has ended, give up if time is over, sleep briefly. The
 * free functions judge the finished run, with exitsCleanly passing the captured output through
 * startsWithStartupReport.
 */
#include "demo_session.h"

#include <regex>
#include <sstream>
#include <thread>

DemoSession::DemoSession(const std::vector<std::string>& extraEnvironment)
    : DemoSession(extraEnvironment, {}, windowTimeout)
{
}

// Members are built in the order the class declares them, not the order listed here. So server,
// which is not listed, is started between timeout and x, and its display name is ready for both
// the connection and the program. The window search has to come last because it needs both of them
// running.
DemoSession::DemoSession(const std::vector<std::string>& extraEnvironment,
                         const std::vector<std::string>& commandPrefix,
                         std::chrono::milliseconds waitTimeout)
    : timeout(waitTimeout), x(server.displayName()),
      demo(server.displayName(), extraEnvironment, commandPrefix),
      window(x.waitForTopLevelWindow("Varnolo", waitTimeout))
{
}

::testing::AssertionResult DemoSession::waitForScene(int width, int height)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "nothing captured";
    for (;;) {
        const std::optional<RgbImage> image = x.capture(window);
        // The size is compared first because showsFittedScene measures an image against its own
        // dimensions: a well-fitted scene still at the old size would pass it.
        if (image && image->width == width && image->height == height) {
            last = showsFittedScene(*image);
            if (last) {
                return last;
            }
        } else if (image) {
            last = ::testing::AssertionFailure()
                   << "the window is " << image->width << "x" << image->height;
        }
        if (!demo.isRunning()) {
            // The process has already ended, so a zero timeout is enough to fetch its status,
            // which is dereferenced unchecked.
            return ::testing::AssertionFailure()
                   << "the program ended, with " << *demo.waitForExit({})
                   << ", before showing the scene at " << width << "x" << height
                   << "; last look: " << last.message();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return ::testing::AssertionFailure() << "the scene did not show at " << width << "x"
                                                 << height << "; last look: " << last.message();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

::testing::AssertionResult DemoSession::waitUntilQuiet(std::chrono::milliseconds quiet)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // No real run time is -1, so the first reading counts as a change and starts the quiet period.
    long long lastRun = -1;
    auto lastChange = std::chrono::steady_clock::now();
    for (;;) {
        if (!demo.isRunning()) {
            return ::testing::AssertionFailure()
                   << "the program ended, with " << *demo.waitForExit({});
        }
        const long long run = demo.mainThreadRunNanoseconds();
        const auto now = std::chrono::steady_clock::now();
        if (run != lastRun) {
            lastRun = run;
            // Quiet time counts from the poll that last saw the run time move. With quiet at 50 ms
            // and a change seen at 120 ms, success comes at the first unchanged poll from 170 ms
            // on.
            lastChange = now;
        } else if (now - lastChange >= quiet) {
            return ::testing::AssertionSuccess();
        }
        if (now >= deadline) {
            return ::testing::AssertionFailure()
                   << "the program never went quiet for " << quiet.count() << " ms";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

::testing::AssertionResult DemoSession::focusWindow()
{
    // X answers a focus request for a window that is not viewable with an error, so this wait must
    // come before focus().
    if (!x.waitUntilViewable(window, timeout)) {
        return ::testing::AssertionFailure() << "the window never became viewable";
    }
    if (!x.focus(window)) {
        return ::testing::AssertionFailure() << "the window did not take the keyboard focus";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult startsWithStartupReport(const std::string& text, std::string* rest)
{
    // Version texts are the driver's and the loader's: only their shape is fixed.
    static const char* const shapes[] = {
        R"(Renderer: \S.*)",
        R"(OpenGL version supported [0-9]+\.[0-9]+\S*( .*)?)",
        R"(Supported GLSL version is [0-9]+\.[0-9]+\S*( .*)?\.)",
        R"(Using GLEW version [0-9]+\.[0-9]+\.[0-9]+\.)",
        R"(------------------------------)",
        R"(Press ESCAPE or 'X' or 'x' to exit\.)",
    };
    std::size_t start = 0;
    int number = 0;
    for (const char* shape : shapes) {
        ++number;
        const std::size_t end = text.find('\n', start);
        // A last line without its newline fails even if its text fits, so cut-off output is not
        // accepted.
        if (end == std::string::npos) {
            return ::testing::AssertionFailure()
                   << "line " << number << " is missing or has no line end; the output was:\n"
                   << text;
        }
        const std::string line = text.substr(start, end - start);
        // regex_match needs the whole line to fit, so extra text passes only where the shape
        // allows it.
        if (!std::regex_match(line, std::regex(shape))) {
            return ::testing::AssertionFailure()
                   << "line " << number << " \"" << line << "\" does not match " << shape;
        }
        // Steps over the newline. If the sixth line ends the text, start equals text.size(), for
        // which substr gives an empty string rather than throwing.
        start = end + 1;
    }
    *rest = text.substr(start);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult exitsCleanly(DemoProcess& demo, std::chrono::milliseconds timeout)
{
    const std::optional<ExitStatus> status = demo.waitForExit(timeout);
    if (!status) {
        return ::testing::AssertionFailure() << "still running";
    }
    std::ostringstream problems;
    if (!(*status == ExitStatus::exitedWith(0))) {
        problems << "it ended with " << *status << "\n";
    }
    std::string rest;
    const ::testing::AssertionResult report = startsWithStartupReport(demo.standardOutput(), &rest);
    if (!report) {
        // rest is filled only when the report matched, so it is looked at only in that case.
        problems << report.message() << "\n";
    } else if (!rest.empty()) {
        problems << "after the report it printed:\n" << rest << "\n";
    }
    const std::string errors = demo.standardError();
    if (!errors.empty()) {
        problems << "on standard error:\n" << errors << "\n";
    }
    if (problems.str().empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << problems.str();
}
