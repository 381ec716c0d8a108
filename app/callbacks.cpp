#include "callbacks.h"

#include "resize.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

void onGlfwError(int /*error*/, const char* description)
{
    fputs(description, stderr);
}

void onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    if (action == GLFW_RELEASE) {
        return;
    }
    // The key code ignores Shift, so 'x' and 'X' both close.
    if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_X) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

void installCallbacks(GLFWwindow* window)
{
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetKeyCallback(window, onKey);
}
