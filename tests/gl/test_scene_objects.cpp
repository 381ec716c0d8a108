// The OpenGL objects of the scene and the state a frame leaves behind.

#include "draw_frame.h"
#include "gl_context.h"
#include "resize.h"
#include "scene_geometry.h"
#include "shader_program.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Fits only state names that yield a single value, since GL writes its answer into one GLint.
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Leaves the buffer bound to the target, so the caller must unbind it. The callers pass
// GL_ARRAY_BUFFER, which is not part of vertex array state; binding GL_ELEMENT_ARRAY_BUFFER here
// would change whichever vertex array is bound.
GLint bufferSize(GLenum target, GLuint buffer)
{
    glBindBuffer(target, buffer);
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    return size;
}

TEST(SceneGeometry, BuildingOnAWorkingDriverPrintsNothingAndUnbindsTheArrays)
{
    CaptureStdout();
    buildScene();
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    // GL answers -1 for a uniform that is not active in the program and silently ignores uploads
    // to that location, so a lost matrix would raise no error by itself.
    EXPECT_NE(projMatrixLoc, -1);
    EXPECT_NE(modelviewMatrixLoc, -1);
    // The new program needs its projection, as at start-up.
    onFramebufferSize(testWindow(), 800, 600);
}

// What one vertex array must remember: its index in vertexArrays, the buffer attribute 0 reads
// from, and its element buffer, with 0 for none.
struct ArrayRecord {
    int vertexArray;
    GLuint arrayBuffer;
    GLuint elementBuffer;
};

TEST(SceneGeometry, VertexArraysRecordTheirSharedBuffers)
{
    // Filled at run time because the driver hands out the buffer names. Arrays 1 to 3 share one
    // vertex buffer, and 1 and 2 share their indices as well.
    const ArrayRecord records[4] = {
        {0, vertexBuffers[0], 0},
        {1, vertexBuffers[1], elementBuffers[0]},
        {2, vertexBuffers[1], elementBuffers[0]},
        {3, vertexBuffers[1], elementBuffers[1]},
    };
    for (const ArrayRecord& r : records) {
        glBindVertexArray(vertexArrays[r.vertexArray]);
        // Each start value is the opposite of what is expected, so a query that writes nothing
        // fails its check.
        GLint arrayBuffer = 0, enabled0 = 0, enabled1 = 1, size = 0;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled0);
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled1);
        EXPECT_EQ(static_cast<GLuint>(arrayBuffer), r.arrayBuffer)
            << "vertex array " << r.vertexArray;
        // The element buffer binding belongs to the bound vertex array and can be read directly.
        // The GL_ARRAY_BUFFER binding does not, which is why the vertex buffer is asked for
        // through attribute 0.
        EXPECT_EQ(static_cast<GLuint>(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)), r.elementBuffer)
            << "vertex array " << r.vertexArray;
        EXPECT_TRUE(enabled0);
        EXPECT_EQ(size, 3);
        EXPECT_FALSE(enabled1) << "colour comes from the constant attribute";
    }
    glBindVertexArray(0);

    // At three 4-byte floats a vertex, 288 bytes hold 24 vertices and 192 bytes hold 16.
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vertexBuffers[0]), 288);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vertexBuffers[1]), 192);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

TEST(SceneGeometry, RestartIndicesAreTheThreeStripsSeparatedByTheMarker)
{
    // Binding the vertex array also brings its element buffer to GL_ELEMENT_ARRAY_BUFFER, so the
    // read below needs no buffer name.
    glBindVertexArray(vertexArrays[3]);
    // Three strips of 8 indices and two markers make 26 indices, or 104 bytes; without markers
    // there are 24, or 96 bytes.
    std::vector<GLuint> restart(26);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 104, restart.data());
    glBindVertexArray(vertexArrays[1]);
    std::vector<GLuint> strips(24);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 96, strips.data());
    glBindVertexArray(0);

    // The markers land at positions 8 and 17, between the strips and not after the last one.
    std::vector<GLuint> expected(strips.begin(), strips.begin() + 8);
    expected.push_back(0xFFFFFFFFu);
    expected.insert(expected.end(), strips.begin() + 8, strips.begin() + 16);
    expected.push_back(0xFFFFFFFFu);
    expected.insert(expected.end(), strips.begin() + 16, strips.end());
    EXPECT_EQ(restart, expected);
    EXPECT_EQ(restartIndex, 0xFFFFFFFFu);
}

TEST(DrawFrame, LeavesTheRestartCopysStateAndPrintsNothing)
{
    // Cleared first, so a translation left by an earlier frame cannot satisfy the comparison at
    // the end.
    modelviewMap.SetZero();
    CaptureStdout();
    drawFrame();
    EXPECT_EQ(GetCapturedStdout(), "");

    EXPECT_EQ(static_cast<GLuint>(integer(GL_CURRENT_PROGRAM)), shaderProgram);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_VERTEX_ARRAY_BINDING)), vertexArrays[3]);
    EXPECT_FALSE(glIsEnabled(GL_PRIMITIVE_RESTART));
    GLfloat colour[4] = {};
    // Attribute 1 has no array enabled, so its current value is the colour of the copy drawn last.
    glGetVertexAttribfv(1, GL_CURRENT_VERTEX_ATTRIB, colour);
    EXPECT_EQ(colour[0], 0.4f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 0.4f);

    LinearMapR4 translation;
    translation.SetTranslation(5, 5, 0);
    // Compares bytes, so even a zero of the wrong sign in the map would fail.
    EXPECT_EQ(std::memcmp(&modelviewMap, &translation, sizeof translation), 0);
    GLfloat uploaded[16] = {};
    glGetUniformfv(shaderProgram, modelviewMatrixLoc, uploaded);
    // GL stores matrices column by column, which puts the x and y translation at elements 12 and
    // 13. This checks that the map reached the program, not just that it was computed.
    EXPECT_EQ(uploaded[12], 5.0f);
    EXPECT_EQ(uploaded[13], 5.0f);
}

// A program that failed to link still has a name, but making it current raises
// GL_INVALID_OPERATION and leaves the previous program in use.
TEST(DrawFrame, WithAFailedProgramPrintsTheFramesErrors)
{
    const unsigned int working = shaderProgram;
    const char* broken = "#version 330 core\nvoid main() { undeclared(); }\n";
    CaptureStdout();
    shaderProgram = makeShaderProgram(broken, fragmentShaderSource);
    // Drops the compile and link messages, so the second capture holds only what the frame prints.
    GetCapturedStdout();

    CaptureStdout();
    drawFrame();
    const std::string printed = GetCapturedStdout();
    // Puts the working program back in both the global and GL, since later tests draw with it.
    shaderProgram = working;
    glUseProgram(working);

    EXPECT_EQ(printed, "OpenGL ERROR: GL_INVALID_OPERATION.\n");
}

} // namespace
