#include "demo_session.h"
#include "memcheck_report.h"
#include "temp_file.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#ifndef VALGRIND_EXECUTABLE
#error "VALGRIND_EXECUTABLE must name the valgrind program"
#endif
#ifndef VARNOLO_SOURCE_DIR
#error "VARNOLO_SOURCE_DIR must name the project's source tree"
#endif

namespace {

// Under memcheck the window takes seconds to appear and the program seconds
// to end; allow for a loaded two-core machine.
constexpr std::chrono::milliseconds memcheckTimeout{240000};

class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::string path) : path_(std::move(path)) {}
    ~RemovedAtEnd() { std::remove(path_.c_str()); }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> memcheckCommand(const std::string& xmlPath)
{
    // No leak check (the driver's caches would swamp it); deep stacks so a
    // report shows how the project got there; every error kept.
    return {VALGRIND_EXECUTABLE,     "--tool=memcheck",     "--xml=yes",
            "--xml-file=" + xmlPath, "--track-origins=yes", "--leak-check=no",
            "--num-callers=40",      "--error-limit=no",    "--child-silent-after-fork=yes"};
}

// Resizes to thin and large buffers, a key that must not close, then Escape.
void driveAndClose(DemoSession& session)
{
    ASSERT_TRUE(session.waitForScene(800, 600));
    ASSERT_TRUE(session.focusWindow());

    session.x.resize(session.window, 1, 1);
    ASSERT_TRUE(session.waitUntilQuiet(std::chrono::milliseconds(500))) << "at 1x1";
    session.x.resize(session.window, 1900, 1190);
    ASSERT_TRUE(session.waitForScene(1900, 1190));

    // The resize reaches the program after the key: drawn at the new size,
    // the key was handled without closing.
    session.x.typeChord({XK_a});
    session.x.resize(session.window, 500, 900);
    ASSERT_TRUE(session.waitForScene(500, 900));

    session.x.typeChord({XK_Escape});
    EXPECT_TRUE(exitsCleanly(session.demo, memcheckTimeout)) << "after Escape";
}

} // namespace

TEST(Memcheck, NoBadMemoryInProjectCode)
{
    const RemovedAtEnd xml(makeTempFile("varnolo-memcheck-"));
    const auto start = std::chrono::steady_clock::now();
    {
        DemoSession session({}, memcheckCommand(xml.path()), memcheckTimeout);
        driveAndClose(session);
        if (HasFatalFailure()) {
            return;
        }
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::optional<std::vector<MemcheckError>> errors =
        parseMemcheckXml(readWholeFile(xml.path()));
    ASSERT_TRUE(errors) << "memcheck's log is incomplete:\n" << readWholeFile(xml.path());

    const ProjectCode project(VARNOLO_SOURCE_DIR, demoBinaryPath());
    std::string blamed, others;
    int blamedCount = 0, outside = 0, reachedFromProject = 0;
    for (const MemcheckError& error : *errors) {
        if (!isMemoryError(error)) {
            continue;
        }
        if (project.isToBlame(error)) {
            ++blamedCount;
            blamed += describe(error) + "\n";
        } else {
            ++outside;
            reachedFromProject += project.appearsIn(error) ? 1 : 0;
            others += "  " + summary(error) + "\n";
        }
    }
    std::cout << "memcheck run of " << seconds << " s: " << blamedCount
              << " memory error(s) in the project's code, " << outside
              << " inside the libraries (Mesa, LLVM, X, the loader), " << reachedFromProject
              << " of them under a call from the project\n"
              << others;
    RecordProperty("memcheck_seconds", std::to_string(seconds));
    RecordProperty("memcheck_outside_errors", std::to_string(outside));
    EXPECT_EQ(blamedCount, 0) << blamed;
}
