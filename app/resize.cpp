#include "resize.h"

#include "draw_frame.h"
#include "gl_errors.h"
#include "scene_geometry.h"
#include "shader_program.h"

#include <GL/glew.h>

LinearMapR4 projectionMap;

void onFramebufferSize(GLFWwindow* /*window*/, int width, int height)
{
    glViewport(0, 0, width, height);

    // A minimised window reports 0; avoid dividing by it.
    const double w = (width == 0) ? 1.0 : static_cast<double>(width);
    const double h = (height == 0) ? 1.0 : static_cast<double>(height);

    // World units per pixel if the 9 units of the square filled each direction.
    const double sx = 9.0 / w;
    const double sy = 9.0 / h;

    const double minX = 0.0, maxX = 9.0, midX = 4.5;
    const double minY = 0.0, maxY = 9.0, midY = 4.5;
    double left, right, bottom, top;
    if (sy > sx) {
        // Wider than tall: widen the x range about the centre.
        const double s = sy / sx;
        left = midX - (midX - minX) * s;
        right = (maxX - midX) * s + midX;
        bottom = minY;
        top = maxY;
    } else {
        // Taller than wide, or square: heighten the y range about the centre.
        const double s = sx / sy;
        bottom = midY - (midY - minY) * s;
        top = (maxY - midY) * s + midY;
        left = minX;
        right = maxX;
    }
    projectionMap.SetOrthographic(left, right, bottom, top, -1.0, 1.0);
    projectionMap.CopyToFloats(matrixFloats);

    // The uniform lives in the program object, so it holds for later frames.
    if (glIsProgram(shaderProgram)) {
        glUseProgram(shaderProgram);
        glUniformMatrix4fv(projMatrixLoc, 1, GL_FALSE, matrixFloats);
    }

    reportGlErrors();
}
