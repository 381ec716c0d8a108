#include "draw_frame.h"

#include "gl_errors.h"
#include "scene_geometry.h"
#include "shader_program.h"

#include <GL/glew.h>

#include <cstdint>

LinearMapR4 modelviewMap;
float matrixFloats[16];

// Three strips of 8 indices each; strip k starts at byte 32k of the index buffer.
static const GLsizei stripCounts[3] = {8, 8, 8};
static const void* const stripOffsets[3] = {
    reinterpret_cast<const void*>(std::uintptr_t{0}),
    reinterpret_cast<const void*>(std::uintptr_t{32}),
    reinterpret_cast<const void*>(std::uintptr_t{64}),
};

static const void* byteOffset(std::uintptr_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

void applyFixedGlState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glPointSize(2.0f);
    glLineWidth(2.0f);
}

// Binds a copy's vertex array, sets its constant colour (attribute 1 has no
// array) and uploads its translation as the model-view matrix.
static void prepareCopy(unsigned int vertexArray, float r, float g, float b, double x, double y)
{
    glBindVertexArray(vertexArray);
    glVertexAttrib3f(1, r, g, b);
    modelviewMap.SetTranslation(x, y, 0.0);
    modelviewMap.CopyToFloats(matrixFloats);
    glUniformMatrix4fv(modelviewMatrixLoc, 1, GL_FALSE, matrixFloats);
}

void drawFrame()
{
    static const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float clearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, clearColor);
    glClearBufferfv(GL_DEPTH, 0, &clearDepth);

    glUseProgram(shaderProgram);

    // Strips: one glDrawArrays per strip.
    prepareCopy(vertexArrays[0], 1.0f, 0.4f, 0.4f, 1.0, 1.0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 8);
    glDrawArrays(GL_TRIANGLE_STRIP, 8, 8);
    glDrawArrays(GL_TRIANGLE_STRIP, 16, 8);

    // Elements: one glDrawElements per strip.
    prepareCopy(vertexArrays[1], 1.0f, 1.0f, 0.4f, 5.0, 1.0);
    glDrawElements(GL_TRIANGLE_STRIP, 8, GL_UNSIGNED_INT, byteOffset(0));
    glDrawElements(GL_TRIANGLE_STRIP, 8, GL_UNSIGNED_INT, byteOffset(32));
    glDrawElements(GL_TRIANGLE_STRIP, 8, GL_UNSIGNED_INT, byteOffset(64));

    // Multi-draw: all three strips in one call.
    prepareCopy(vertexArrays[2], 0.6f, 0.6f, 1.0f, 1.0, 5.0);
    glMultiDrawElements(GL_TRIANGLE_STRIP, stripCounts, GL_UNSIGNED_INT, stripOffsets, 3);

    // Restart: one call, the strips separated by the restart index.
    prepareCopy(vertexArrays[3], 0.4f, 1.0f, 0.4f, 5.0, 5.0);
    glEnable(GL_PRIMITIVE_RESTART);
    glPrimitiveRestartIndex(restartIndex);
    glDrawElements(GL_TRIANGLE_STRIP, 26, GL_UNSIGNED_INT, byteOffset(0));
    glDisable(GL_PRIMITIVE_RESTART);

    reportGlErrors();
}
