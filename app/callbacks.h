#pragma once

struct GLFWwindow;

// GLFW error callback: writes the description to standard error as received.
void onGlfwError(int error, const char* description);

// GLFW key callback: Escape or X, pressed or repeating, flags the window to close.
void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);

// Hands the framebuffer-size and key callbacks to GLFW.
void installCallbacks(GLFWwindow* window);
