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

class WindowCreationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WindowCreationFailure, ReportsTheCauseAndExitsWithStatus255)
{
    std::optional<XvfbServer> server;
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

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowCreationFailure,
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
