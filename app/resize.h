#pragma once

#include "linearr4.h"

struct GLFWwindow;

// The orthographic projection, rebuilt on every framebuffer resize.
extern LinearMapR4 projectionMap;

// GLFW framebuffer-size callback: sets the viewport to the whole framebuffer
// and the projection so that the world square (0,0)-(9,9) stays in view,
// centred and undistorted, the extra room going to the longer side. A zero
// width or height counts as 1 for the projection. Prints OpenGL errors.
void onFramebufferSize(GLFWwindow* window, int width, int height);
