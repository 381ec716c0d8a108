#pragma once

struct GLFWwindow;

// Creates the hidden window and builds the scene in its context, as the
// program does at start-up; testWindow() stays null on failure.
void createTestWindow();
void destroyTestWindow();

// The hidden window whose context the OpenGL tests draw in. It is created
// with GLFW's default hints (apart from being hidden), has the program's
// callbacks installed, the fixed state applied and the scene built.
GLFWwindow* testWindow();

// Resizes the hidden window and processes events until GLFW has reported the
// new framebuffer size through the program's callback. Returns false on timeout.
bool resizeTestWindow(int width, int height);
