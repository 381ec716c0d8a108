// Draining and printing OpenGL's error flags.

#include "gl_context.h"
#include "gl_errors.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <string>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

struct NameCase {
    unsigned int code;
    const char* name;
};

TEST(GlErrorNames, MapEveryCodeToItsRow)
{
    // The last three rows lie just above, just below and far from the named range 0x0500 to
    // 0x0506, to catch a lookup that does not check its bounds.
    const NameCase cases[] = {
        {0x0500, "GL_INVALID_ENUM"},
        {0x0501, "GL_INVALID_VALUE"},
        {0x0502, "GL_INVALID_OPERATION"},
        {0x0503, "GL_STACK_OVERFLOW"},
        {0x0504, "GL_STACK_UNDERFLOW"},
        {0x0505, "GL_OUT_OF_MEMORY"},
        {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {0x0507, "Unknown OpenGL error"},
        {0x04FF, "Unknown OpenGL error"},
        {0xFFFFFFFF, "Unknown OpenGL error"},
    };
    for (const NameCase& c : cases) {
        EXPECT_STREQ(glErrorName(c.code), c.name) << std::hex << c.code;
    }
}

TEST(ReportGlErrors, NothingPendingPrintsNothingAndReturnsFalse)
{
    // Each call returns and clears one flag, so this discards what earlier tests left pending.
    while (glGetError() != GL_NO_ERROR) {
    }
    CaptureStdout();
    EXPECT_FALSE(reportGlErrors());
    EXPECT_EQ(GetCapturedStdout(), "");
}

// An error's expected name and an action that must raise that error and no other, since the
// printed text is compared exactly.
struct ProvokedError {
    const char* name;
    std::function<void()> provoke;
};

class ReportGlErrors_Provoked : public testing::TestWithParam<ProvokedError> {};

// Real errors raised by the driver are printed once each and then cleared.
TEST_P(ReportGlErrors_Provoked, PrintsTheErrorOnceAndClearsIt)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GetParam().provoke();
    CaptureStdout();
    EXPECT_TRUE(reportGlErrors());
    EXPECT_EQ(GetCapturedStdout(), std::string("OpenGL ERROR: ") + GetParam().name + ".\n");

    // The second call shows that the first one cleared the flag.
    CaptureStdout();
    EXPECT_FALSE(reportGlErrors());
    EXPECT_EQ(GetCapturedStdout(), "");
}

// Expects a single matrix on the stack. With a depth of 32, 31 pushes fit and the 32nd raises the
// error without changing the stack; the 31 pops then restore the starting state for later tests.
void overflowTheModelviewStack()
{
    GLint depth = 0;
    glMatrixMode(GL_MODELVIEW);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &depth);
    for (GLint i = 0; i < depth; ++i) {
        glPushMatrix(); // the last push has no room
    }
    for (GLint i = 1; i < depth; ++i) {
        glPopMatrix();
    }
}

// A framebuffer with no attachments is incomplete, so clearing it raises the error. The default
// framebuffer is bound again afterwards because later tests draw in the same context.
void clearAnIncompleteFramebuffer()
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

// Each action breaks one rule: an unknown capability, a negative width, ending a query that was
// never begun, and so on. The failing calls leave the shared context's state as it was.
INSTANTIATE_TEST_SUITE_P(
    DriverErrors, ReportGlErrors_Provoked,
    testing::Values(ProvokedError{"GL_INVALID_ENUM", [] { glEnable(0x1234); }},
                    ProvokedError{"GL_INVALID_VALUE", [] { glLineWidth(-1.0f); }},
                    ProvokedError{"GL_INVALID_OPERATION", [] { glEndQuery(GL_SAMPLES_PASSED); }},
                    ProvokedError{"GL_STACK_OVERFLOW", overflowTheModelviewStack},
                    ProvokedError{"GL_STACK_UNDERFLOW",
                                  [] {
                                      glMatrixMode(GL_MODELVIEW);
                                      // The last matrix on a stack cannot be popped.
                                      glPopMatrix();
                                  }},
                    ProvokedError{"GL_INVALID_FRAMEBUFFER_OPERATION",
                                  clearAnIncompleteFramebuffer}),
    [](const testing::TestParamInfo<ProvokedError>& info) {
        // Drops the "GL_" prefix, so GL_INVALID_ENUM becomes the test name INVALID_ENUM.
        return std::string(info.param.name).substr(3);
    });

} // namespace
