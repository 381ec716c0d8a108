#include "demo_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A context that refuses "#version 330 core": both shaders fail to compile,
// the link fails, and using the program raises GL_INVALID_OPERATION.
const std::vector<std::string> refusingContext = {"MESA_GL_VERSION_OVERRIDE=3.3COMPAT",
                                                  "MESA_GLSL_VERSION_OVERRIDE=150"};

const std::string compileHeader = "ERROR::Shader compilation failed!\n";
const std::string linkHeader = "ERROR::Shader program link failed!\n";
const std::string invalidOperation = "OpenGL ERROR: GL_INVALID_OPERATION.\n";

// A message's log: the driver's text, then the line end the program adds.
void expectLog(const std::string& logAndLineEnd, const char* what)
{
    EXPECT_GE(logAndLineEnd.size(), 2u) << what << " log is empty";
    EXPECT_EQ(logAndLineEnd.back(), '\n') << what << " log has no line end after it";
}

} // namespace

TEST(ShaderRefusal, LogsErrorsAndStillCloses)
{
    DemoSession session(refusingContext);
    ASSERT_TRUE(session.focusWindow());
    ASSERT_TRUE(session.demo.isRunning());
    session.x.typeChord({XK_Escape});
    const std::optional<ExitStatus> status = session.demo.waitForExit(exitTimeout);
    ASSERT_TRUE(status) << "still running after Escape";
    EXPECT_EQ(*status, ExitStatus::exitedWith(0));
    EXPECT_EQ(session.demo.standardError(), "");

    const std::string output = session.demo.standardOutput();
    std::string rest;
    ASSERT_TRUE(startsWithStartupReport(output, &rest));
    SCOPED_TRACE("after the report:\n" + rest);

    ASSERT_EQ(rest.compare(0, compileHeader.size(), compileHeader), 0)
        << "no compile message first";
    const std::size_t secondCompile = rest.find(compileHeader, compileHeader.size());
    ASSERT_NE(secondCompile, std::string::npos) << "only one compile message";
    const std::size_t link = rest.find(linkHeader, secondCompile + compileHeader.size());
    ASSERT_NE(link, std::string::npos) << "no link message after the two compile messages";
    const std::size_t errors = rest.find(invalidOperation, link + linkHeader.size());
    ASSERT_NE(errors, std::string::npos) << "no OpenGL error after the link message";

    expectLog(rest.substr(compileHeader.size(), secondCompile - compileHeader.size()),
              "first compile");
    const std::size_t secondLog = secondCompile + compileHeader.size();
    expectLog(rest.substr(secondLog, link - secondLog), "second compile");
    const std::size_t linkLog = link + linkHeader.size();
    expectLog(rest.substr(linkLog, errors - linkLog), "link");

    // Building the scene and the first projection each leave one error;
    // every frame drawn adds one more, and at least one frame is drawn.
    const std::string tail = rest.substr(errors);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < tail.size(); at += invalidOperation.size()) {
        ASSERT_EQ(tail.compare(at, invalidOperation.size(), invalidOperation), 0)
            << "unexpected output among the OpenGL errors: " << tail.substr(at);
        ++lines;
    }
    EXPECT_GE(lines, 3u);
}
