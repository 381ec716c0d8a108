#pragma once

// The OpenGL objects of the scene, created once by buildGeometry.
// Vertex-array objects in the order strips, elements, multi-draw, restart.
extern unsigned int vertexArrays[4];
// [0] holds the three separate strips, [1] the 4x4 lattice of corners.
extern unsigned int vertexBuffers[2];
// [0] holds the three strips' indices, [1] the same with restart markers.
extern unsigned int elementBuffers[2];
// The index that ends one strip and starts the next in the restart copy.
extern const unsigned int restartIndex;

// Uniform locations in shaderProgram; -1 when the program has no such uniform.
extern int projMatrixLoc;
extern int modelviewMatrixLoc;

// Creates and fills the vertex arrays and buffers; prints OpenGL errors.
void buildGeometry();

// Geometry, shader program and uniform locations; prints OpenGL errors.
void buildScene();
