// Compiling and linking, and the messages printed when either fails.

#include "gl_context.h"
#include "shader_program.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The logs as the driver holds them, read with a buffer large enough for all of them.
std::string shaderLog(GLuint shader)
{
    // The length GL reports counts the terminating null and is 0 when there is no log.
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even at length 0, so the result is
    // then an empty string.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length + 1, nullptr, log.data());
    return log.data();
}

// Must be called before glDeleteProgram, as the log goes with the program.
std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length + 1, nullptr, log.data());
    return log.data();
}

// The shaders attached to a program, in the order they were attached.
std::vector<GLuint> attachedShaders(GLuint program)
{
    // At most two names are written, and count says how many were, so unused slots never reach the
    // result.
    GLuint shaders[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    return std::vector<GLuint>(shaders, shaders + count);
}

// Returns the shader whether or not it compiled, leaving the status for the test to examine. The
// caller deletes it.
GLuint compiled(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The two broken sources fail for different reasons, an undeclared name here and a missing operand
// below, so that their logs can be told apart.
const char* const brokenVertexSource =
    "#version 330 core\nvoid main()\n{\n   gl_Position = undeclaredPosition;\n}\n";
const char* const brokenFragmentSource =
    "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n   FragColor = 1.0 +;\n}\n";

// The added line feed comes on top of any the log ends with, so an empty log shows up as a blank
// line.
std::string compileMessage(const std::string& log)
{
    return "ERROR::Shader compilation failed!\n" + log + "\n";
}

// Follows the compile messages in the expected output, because linking is attempted even after a
// shader has failed to compile.
std::string linkMessage(const std::string& log)
{
    return "ERROR::Shader program link failed!\n" + log + "\n";
}

TEST(ShaderProgram, ApplicationSourcesBuildSilentlyWithTheirInterface)
{
    CaptureStdout();
    const GLuint program = makeShaderProgram(vertexShaderSource, fragmentShaderSource);
    EXPECT_EQ(GetCapturedStdout(), "");

    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    // The layout qualifiers in the source fix the attribute locations at 0 and 1. Uniform
    // locations are the driver's choice, so those are only checked for not being -1.
    EXPECT_EQ(glGetAttribLocation(program, "aPos"), 0);
    EXPECT_EQ(glGetAttribLocation(program, "aColor"), 1);
    EXPECT_NE(glGetUniformLocation(program, "projectionMatrix"), -1);
    EXPECT_NE(glGetUniformLocation(program, "modelviewMatrix"), -1);
    // On success the check hands back the name it was given; on failure it returns 0.
    EXPECT_EQ(checkProgramLinked(program), program);
    glDeleteProgram(program);
}

// Lines joined by single line feeds, with or without one after the last.
std::string joinLines(std::initializer_list<const char*> lines, bool endsWithLineFeed)
{
    // An empty text marks the first line, so the first line given must not be empty. For "a" and
    // "b" the result is "a\nb", plus a last line feed if asked for.
    std::string text;
    for (const char* line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return endsWithLineFeed ? text + '\n' : text;
}

// The texts are fixed byte for byte, tabs, trailing space and final line
// feeds included.
TEST(ShaderProgram, SourcesAreTheFixedTexts)
{
    // The std::string on the right makes this a comparison of contents, not of pointers.
    EXPECT_EQ(
        vertexShaderSource,
        joinLines({"#version 330 core",
                   "layout (location = 0) in vec3 aPos;\t// Position in attribute location 0",
                   "layout (location = 1) in vec3 aColor;  // Color in attribute location 1",
                   "out vec3 theColor;\t\t\t\t\t// output a color to the fragment shader",
                   "uniform mat4 projectionMatrix;\t\t// The projection matrix",
                   "uniform mat4 modelviewMatrix;\t\t// The model-view matrix", "void main()", "{",
                   "   gl_Position = projectionMatrix * modelviewMatrix * vec4(aPos.x, aPos.y, "
                   "aPos.z, 1.0);",
                   "   theColor = aColor;", "}"},
                  false));
    EXPECT_EQ(
        fragmentShaderSource,
        joinLines({"#version 330 core",
                   "in vec3 theColor;\t\t// Color value came from the vertex shader (smoothed) ",
                   "out vec4 FragColor;\t// Color that will be used for the fragment",
                   "void main()", "{",
                   "   FragColor = vec4(theColor, 1.0f);   // Add alpha value of 1.0.", "}"},
                  true));
}

TEST(ShaderProgram, CompileFailurePrintsTheLogThenTheLinkFailure)
{
    CaptureStdout();
    const GLuint program = makeShaderProgram(brokenVertexSource, fragmentShaderSource);
    const std::string printed = GetCapturedStdout();

    // A failed build still returns a real program with its shaders attached, which is what lets
    // the test read their logs afterwards and obliges it to delete the program.
    ASSERT_NE(program, 0u);
    EXPECT_TRUE(glIsProgram(program));
    const std::vector<GLuint> shaders = attachedShaders(program);
    ASSERT_EQ(shaders.size(), 2u);
    const std::string vertexLog = shaderLog(shaders[0]);
    // With an empty log the comparison below could not show that the log was printed.
    ASSERT_FALSE(vertexLog.empty());
    // Log wording differs between drivers, so the expected text is built from the logs themselves.
    // The fragment shader compiled and adds nothing.
    EXPECT_EQ(printed, compileMessage(vertexLog) + linkMessage(programLog(program)));
    glDeleteProgram(program);
}

TEST(ShaderProgram, BothCompileFailuresPrintVertexFirstThenFragmentThenLink)
{
    CaptureStdout();
    const GLuint program = makeShaderProgram(brokenVertexSource, brokenFragmentSource);
    const std::string printed = GetCapturedStdout();

    const std::vector<GLuint> shaders = attachedShaders(program);
    ASSERT_EQ(shaders.size(), 2u);
    // Asks for the type instead of relying on the position in the list, since the test is about
    // which log is printed first.
    GLint firstType = 0;
    glGetShaderiv(shaders[0], GL_SHADER_TYPE, &firstType);
    const GLuint vertex = firstType == GL_VERTEX_SHADER ? shaders[0] : shaders[1];
    const GLuint fragment = firstType == GL_VERTEX_SHADER ? shaders[1] : shaders[0];
    // If both logs were equal, output in the wrong order would still match.
    EXPECT_NE(shaderLog(vertex), shaderLog(fragment));
    EXPECT_EQ(printed, compileMessage(shaderLog(vertex)) + compileMessage(shaderLog(fragment)) +
                           linkMessage(programLog(program)));
    glDeleteProgram(program);
}

TEST(ShaderProgram, LongLogIsCutToItsFirst511Characters)
{
    // Relies on the driver quoting the undeclared 700-letter name in its error, which makes the
    // log long enough; the assertion on the size confirms it before the cut is tested.
    const std::string source = "#version 330 core\nvoid main()\n{\n   gl_Position = vec4(" +
                               std::string(700, 'q') + ");\n}\n";
    const GLuint shader = compiled(GL_VERTEX_SHADER, source.c_str());
    const std::string fullLog = shaderLog(shader);
    ASSERT_GT(fullLog.size(), 600u);

    CaptureStdout();
    EXPECT_EQ(checkShaderCompiled(shader), 0u);
    // 511 characters and a terminating null fill 512 bytes. The rest of the log is dropped, but
    // the closing line feed is still printed.
    EXPECT_EQ(GetCapturedStdout(), compileMessage(fullLog.substr(0, 511)));
    glDeleteShader(shader);
}

TEST(ShaderProgram, CheckOfACompiledShaderReturnsItSilently)
{
    const GLuint shader = compiled(GL_FRAGMENT_SHADER, fragmentShaderSource);
    CaptureStdout();
    EXPECT_EQ(checkShaderCompiled(shader), shader);
    EXPECT_EQ(GetCapturedStdout(), "");
    glDeleteShader(shader);
}

// A shader never compiled and a program never linked have failed status and
// an empty log (length 0): the message still prints, with an empty line.
TEST(ShaderProgram, FailureWithAnEmptyLogPrintsAnEmptyLine)
{
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    // Starts at -1 so that a query that writes nothing cannot pass for an empty log.
    GLint length = -1;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    ASSERT_EQ(length, 0);
    CaptureStdout();
    EXPECT_EQ(checkShaderCompiled(shader), 0u);
    EXPECT_EQ(GetCapturedStdout(), "ERROR::Shader compilation failed!\n\n");
    glDeleteShader(shader);

    const GLuint program = glCreateProgram();
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    ASSERT_EQ(length, 0);
    CaptureStdout();
    EXPECT_EQ(checkProgramLinked(program), 0u);
    EXPECT_EQ(GetCapturedStdout(), "ERROR::Shader program link failed!\n\n");
    glDeleteProgram(program);
}

// GL never gives the name 0 to a shader or program; glCreateShader and glCreateProgram return it
// when they fail. It gets its own message, with no log, and the result is again 0.
TEST(ShaderProgram, UnknownNamesAreReportedAsAllocationErrors)
{
    CaptureStdout();
    EXPECT_EQ(checkShaderCompiled(0), 0u);
    EXPECT_EQ(checkProgramLinked(0), 0u);
    EXPECT_EQ(GetCapturedStdout(), "ERROR: Not a shader! Possibly an allocation error.\n"
                                   "ERROR: Not a shader program! Possibly an allocation error.\n");
}

} // namespace
