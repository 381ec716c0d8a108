/*
 * Turns OpenGL error codes into readable names and empties the pending errors onto standard
 * output. A code goes through a switch to a row number, which picks the name from a fixed table.
 */
#include "gl_errors.h"

#include <GL/glew.h>

#include <cstdio>

const char glErrorNames[8][36] = {
    "Unknown OpenGL error",
    "GL_INVALID_ENUM",
    "GL_INVALID_VALUE",
    "GL_INVALID_OPERATION",
    "GL_INVALID_FRAMEBUFFER_OPERATION",
    "GL_OUT_OF_MEMORY",
    "GL_STACK_UNDERFLOW",
    "GL_STACK_OVERFLOW",
};

// The numbers must follow the row order of glErrorNames: GL_STACK_OVERFLOW gives 7, the last row.
static int glErrorRow(unsigned int errorCode)
{
    switch (errorCode) {
    case GL_INVALID_ENUM:
        return 1;
    case GL_INVALID_VALUE:
        return 2;
    case GL_INVALID_OPERATION:
        return 3;
    case GL_STACK_OVERFLOW:
        return 7;
    case GL_STACK_UNDERFLOW:
        return 6;
    case GL_OUT_OF_MEMORY:
        return 5;
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return 4;
    default:
        return 0;
    }
}

const char* glErrorName(unsigned int errorCode)
{
    return glErrorNames[glErrorRow(errorCode)];
}

bool reportGlErrors()
{
    int numErrors = 0;
    // glGetError clears the error it returns, so repeated calls work through to GL_NO_ERROR.
    for (GLenum errorCode = glGetError(); errorCode != GL_NO_ERROR; errorCode = glGetError()) {
        numErrors++;
        printf("OpenGL ERROR: %s.\n", glErrorName(errorCode));
    }
    return numErrors > 0;
}
