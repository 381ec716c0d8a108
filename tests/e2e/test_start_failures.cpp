/*
 * Checks how the program ends when it cannot run: without a usable display or GLX it gets no
 * window, and in an old OpenGL context it lacks functions it calls. Both groups start a
 * DemoProcess directly instead of a DemoSession, wait for it to end by itself with status 255, and
 * compare its output word for word.
 */
#include "demo_process.h"
#include "demo_session.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct FailureCase {
    const char* name;
    // When false, serverArguments is not used and no server is started.
    bool withServer; // false: DISPLAY is not set at all
    std::vector<std::string> serverArguments;
    // GLFW's descriptions, each written as received: no prefix, no line end,
    // so two in a row run together.
    std::string expectedStandardError;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

std::string caseName(const ::testing::TestParamInfo<FailureCase>& info)
{
    return info.param.name;
}

} // namespace

class NoWindow : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NoWindow, Exits255)
{
    // Declared before the process so that it is destroyed after it: the server outlives its
    // client.
    std::optional<XvfbServer> server;
    // Stays empty for NoDisplay, which is how DemoProcess is told to leave DISPLAY unset.
    std::optional<std::string> display;
    if (GetParam().withServer) {
        server.emplace(GetParam().serverArguments);
        display = server->displayName();
    }
    DemoProcess demo(display);

    const std::optional<ExitStatus> status = demo.waitForExit(exitTimeout);
    ASSERT_TRUE(status) << "still running without a usable display";
    EXPECT_EQ(*status, ExitStatus::exitedWith(255));
    EXPECT_EQ(demo.standardOutput(), "Failed to create GLFW window!\n");
    EXPECT_EQ(demo.standardError(), GetParam().expectedStandardError);
}

// Adjacent string literals join without a separator, so NoDisplay expects "...variable is
// missingThe GLFW library...".
INSTANTIATE_TEST_SUITE_P(
    Displays, NoWindow,
    ::testing::Values(FailureCase{"NoDisplay",
                                  false,
                                  {},
                                  "X11: The DISPLAY environment variable is missing"
                                  "The GLFW library is not initialized"},
                      FailureCase{"DisplayWithoutGlx",
                                  true,
                                  {"-extension", "GLX"},
                                  "GLX: GLX extension not found"}),
    caseName);

namespace {

struct OldContextCase {
    const char* name;
    const char* versionOverride;
    // The functions the loader leaves null in such a context.
    const char* missingFunctions;
};

void PrintTo(const OldContextCase& oldContext, std::ostream* out)
{
    *out << oldContext.name;
}

std::string oldContextName(const ::testing::TestParamInfo<OldContextCase>& info)
{
    return info.param.name;
}

// The driver's version text from the report's second line.
std::string reportedVersion(const std::string& output)
{
    // From "OpenGL version supported 2.1 Mesa" and a line end this yields "2.1 Mesa". Without the
    // label the result is empty, which the caller's prefix check then reports.
    const std::string label = "OpenGL version supported ";
    const std::size_t start = output.find(label);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t end = output.find('\n', start);
    // If no line end follows, end is npos and the oversized count makes substr take everything up
    // to the end of the text.
    return output.substr(start + label.size(), end - start - label.size());
}

} // namespace

class NoGl3Functions : public ::testing::TestWithParam<OldContextCase> {};

TEST_P(NoGl3Functions, NamesThem)
{
    XvfbServer server;
    // The override makes Mesa report the older version, so no old driver is needed to reach this
    // path.
    DemoProcess demo(server.displayName(),
                     {std::string("MESA_GL_VERSION_OVERRIDE=") + GetParam().versionOverride});

    const std::optional<ExitStatus> status = demo.waitForExit(exitTimeout);
    ASSERT_TRUE(status) << "still running in a context that lacks functions it calls";
    EXPECT_EQ(*status, ExitStatus::exitedWith(255));
    EXPECT_EQ(demo.standardError(), "");

    const std::string output = demo.standardOutput();
    std::string rest;
    ASSERT_TRUE(startsWithStartupReport(output, &rest));
    const std::string version = reportedVersion(output);
    // rfind with position 0 can match only at the start, and the added space keeps "2.1" from
    // matching a version such as "2.10".
    EXPECT_EQ(version.rfind(std::string(GetParam().versionOverride) + " ", 0), 0u)
        << "the override did not take effect: " << version;
    // The message must repeat the version text from the report, so the expected line is built from
    // the output itself and does not depend on the installed Mesa release.
    EXPECT_EQ(rest, "This program needs OpenGL 3.3, but the context (OpenGL " + version +
                        ") lacks " + GetParam().missingFunctions + ".\n");
}

// Mesa's 2.1 and 3.0 contexts offer vertex-array objects through an
// extension, so only the 3.0 and 3.1 functions are missing.
INSTANTIATE_TEST_SUITE_P(
    OldVersions, NoGl3Functions,
    ::testing::Values(OldContextCase{"OpenGl21", "2.1", "glClearBufferfv, glPrimitiveRestartIndex"},
                      OldContextCase{"OpenGl30", "3.0", "glPrimitiveRestartIndex"}),
    oldContextName);
