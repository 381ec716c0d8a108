#pragma once

#include "linearr4.h"

// The model-view matrix, set to each copy's translation before it is drawn.
extern LinearMapR4 modelviewMap;
// Staging area for glUniformMatrix4fv, shared with the projection upload.
extern float matrixFloats[16];

// Depth test, wireframe polygons, smoothed points and lines, blending,
// point size and line width 2. Set once at start-up.
void applyFixedGlState();

// Clears the frame and draws the four copies, each through its own drawing
// mode; prints OpenGL errors.
void drawFrame();
