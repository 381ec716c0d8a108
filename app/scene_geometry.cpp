#include "scene_geometry.h"

#include "gl_errors.h"
#include "shader_program.h"

#include <GL/glew.h>

unsigned int vertexArrays[4];
unsigned int vertexBuffers[2];
unsigned int elementBuffers[2];
const unsigned int restartIndex = 0xFFFFFFFF;

int projMatrixLoc = -1;
int modelviewMatrixLoc = -1;

void buildGeometry()
{
    // clang-format off
    // A 3 by 3 array of unit squares as three strips of 8 vertices, one per
    // row from the top down, alternating upper and lower edge of the row.
    const float firstGeom[] = {
        0, 3, 0, 0, 2, 0, 1, 3, 0, 1, 2, 0, 2, 3, 0, 2, 2, 0, 3, 3, 0, 3, 2, 0,
        0, 2, 0, 0, 1, 0, 1, 2, 0, 1, 1, 0, 2, 2, 0, 2, 1, 0, 3, 2, 0, 3, 1, 0,
        0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 2, 1, 0, 2, 0, 0, 3, 1, 0, 3, 0, 0,
    };
    // The 4 by 4 lattice of corners, row by row from the top:
    // vertex 4*row + column is at (column, 3 - row).
    const float otherGeom[] = {
        0, 3, 0, 1, 3, 0, 2, 3, 0, 3, 3, 0,
        0, 2, 0, 1, 2, 0, 2, 2, 0, 3, 2, 0,
        0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0,
        0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0,
    };
    // The same three strips over the lattice: strip k is 4k, 4k+4, 4k+1, 4k+5, ...
    const unsigned int drawmultidrawElts[] = {
        0, 4, 1, 5, 2, 6, 3, 7,
        4, 8, 5, 9, 6, 10, 7, 11,
        8, 12, 9, 13, 10, 14, 11, 15,
    };
    const unsigned int drawPrimRestartElts[] = {
        0, 4, 1, 5, 2, 6, 3, 7, restartIndex,
        4, 8, 5, 9, 6, 10, 7, 11, restartIndex,
        8, 12, 9, 13, 10, 14, 11, 15,
    };
    // clang-format on
    static_assert(sizeof(firstGeom) == 288 && sizeof(otherGeom) == 192, "vertex data size");
    static_assert(sizeof(drawmultidrawElts) == 96 && sizeof(drawPrimRestartElts) == 104,
                  "index data size");

    glGenVertexArrays(4, vertexArrays);
    glGenBuffers(2, vertexBuffers);
    glGenBuffers(2, elementBuffers);

    // Strips: drawn straight from the vertex buffer.
    glBindVertexArray(vertexArrays[0]);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(firstGeom), firstGeom, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);

    // Elements: the lattice with the strips' index buffer.
    glBindVertexArray(vertexArrays[1]);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(otherGeom), otherGeom, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[0]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(drawmultidrawElts), drawmultidrawElts,
                 GL_STATIC_DRAW);

    // Multi-draw: reuses both buffers filled for the elements copy.
    glBindVertexArray(vertexArrays[2]);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[1]);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[0]);

    // Restart: the lattice with one index buffer holding all three strips.
    glBindVertexArray(vertexArrays[3]);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[1]);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(drawPrimRestartElts), drawPrimRestartElts,
                 GL_STATIC_DRAW);

    // The element buffer binding belongs to the vertex array, so it stays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);

    reportGlErrors();
}

void buildScene()
{
    buildGeometry();
    setupShaderProgram();
    projMatrixLoc = glGetUniformLocation(shaderProgram, "projectionMatrix");
    modelviewMatrixLoc = glGetUniformLocation(shaderProgram, "modelviewMatrix");
    reportGlErrors();
}
